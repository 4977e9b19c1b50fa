#pragma once
// Reports in tests: a capture that keeps every report run while it lives
// (instead of the preview), and the text of a PDF file read back with
// pdftotext (poppler-utils).
#include <QList>
#include <QString>

#include "reports/report.h"

namespace qvn::test {

class ReportCapture {
public:
    ReportCapture();
    ~ReportCapture();

    const QList<qvn::reports::Document> &documents() const { return m_documents; }
    int count() const { return int(m_documents.size()); }
    // The last report's plain text (its pages as read on paper).
    QString lastText() const;
    const qvn::reports::Document &last() const { return m_documents.last(); }

private:
    QList<qvn::reports::Document> m_documents;
};

// Sends reports to PDF files in a folder while it lives (the "PrintTo"
// setting), restoring the setting afterwards.
class ReportsToPdf {
public:
    explicit ReportsToPdf(const QString &folder);
    ~ReportsToPdf();
    // The PDF files written so far, oldest first.
    QStringList files() const;

private:
    QString m_folder;
    QString m_before;
};

// The text of a PDF file, layout kept (pdftotext -layout); empty when the
// tool fails.
QString pdfText(const QString &path);

}  // namespace qvn::test
