#pragma once
// A printer for tests: installs itself as the program's printer while it
// lives and keeps every printed text with its page and position (twips).
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/printer.h"

namespace qvn::test {

class RecordingPrinter : public qvn::Printer {
public:
    struct Item {
        int document = 0;   // 0 for the first document, 1 for the next ...
        int page = 0;
        double x = 0;
        double y = 0;
        QString text;       // one printed line; pictures are recorded as "[picture WxH]"
    };

    explicit RecordingPrinter(double lineHeight = 240, double pageHeight = 16000);
    ~RecordingPrinter() override;

    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    void setCurrentX(double twips) override { m_x = twips; }
    void setCurrentY(double twips) override { m_y = twips; }
    void print(const QString &text) override;
    void paintPicture(const QImage &picture, double x, double y, double width, double height) override;
    void newPage() override;
    void endDoc() override;
    double textHeight() const override { return m_lineHeight; }
    double pageWidth() const override { return 11000; }
    double pageHeight() const override { return m_pageHeight; }
    void setDocumentName(const QString &name) override { m_names << name; }
    bool failed() const override { return m_failAfter == 0; }
    QString lastError() const override { return failed() ? QStringLiteral("La impresora no responde.") : QString(); }

    // The printer stops working after this many more printed lines (tests of
    // a failing printer); -1: never.
    void failAfter(int lines) { m_failAfter = lines; }

    const QList<Item> &items() const { return m_items; }
    // The printed texts of one document in printing order.
    QStringList texts(int document = 0) const;
    // The texts of a document as lines of paper: items grouped by page and y,
    // ordered top to bottom, joined left to right with "|" between items.
    QStringList paper(int document = 0) const;
    int documentsEnded() const { return m_documents; }
    int pagesStarted() const { return m_newPages; }
    QStringList documentNames() const { return m_names; }

private:
    QList<Item> m_items;
    QStringList m_names;
    double m_x = 0;
    double m_y = 0;
    double m_lineHeight;
    double m_pageHeight;
    int m_page = 0;
    int m_documents = 0;
    int m_newPages = 0;
    int m_failAfter = -1;
};

}  // namespace qvn::test
