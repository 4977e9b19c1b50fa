#pragma once
// Reading a printed PDF file back with poppler's tools (poppler-utils): the
// page size and count, and each word with its box, to check that what was
// printed is on the page and where it belongs.
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <optional>

namespace qvn::test {

// True when pdfinfo and pdftotext can be run (a test skips otherwise).
bool popplerInstalled();

// The first page's size in points and the number of pages; an empty size
// when pdfinfo cannot read the file.
struct PdfPages {
    QSizeF size;
    int count = 0;
    QString info;   // pdfinfo's own text, for a failure message
};
PdfPages pdfPages(const QString &path);

// 80 mm, the receipt roll's width, in points.
constexpr double kReceiptWidthPoints = 226.77;

struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0;
    QString text;
    int page = 0;   // from 0
};
// Every word of the file with its box (pdftotext -bbox) and its page, in
// reading order.
QList<PdfWord> pdfWords(const QString &path);

// A line of paper: its words left to right, joined by one blank, and each
// amount to the cent among them ("12,34", "-0,50") in cents, with the right
// edge of its word (amounts of one column share their right edge).
struct PdfLine {
    QString text;
    QList<QPair<double, qint64>> amounts;
};
// The words of the file grouped into lines of paper, page by page, top to
// bottom.
QList<PdfLine> pdfLines(const QString &path);

// An amount as printed or shown ("12,34", "-0,5", "7") in cents; nothing
// when the text is not an amount to the cent.
std::optional<qint64> centsOf(const QString &text);

// The only file in `folder` whose name matches `pattern`, or an empty text
// when there is none or more than one.
QString onlyFile(const QString &folder, const QString &pattern);

}  // namespace qvn::test
