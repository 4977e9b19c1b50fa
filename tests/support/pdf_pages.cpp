/*
 * Runs poppler's pdfinfo and pdftotext on a printed file and parses their text output with regular
 * expressions. pdfPages reads the first page size and the page count from pdfinfo. pdfWords cuts
 * the bounding-box output at each page tag and collects every word box. pdfLines groups those
 * words into rows of paper and picks out the amounts to the cent. centsOf and onlyFile stand
 * alone.
 */
#include "support/pdf_pages.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace qvn::test {

namespace {

// A run that does not finish within 30 seconds, or that exits non-zero, yields an empty text, so
// callers find no match rather than an error.
QString output(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

bool popplerInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

PdfPages pdfPages(const QString &path)
{
    PdfPages out;
    out.info = output(QStringLiteral("pdfinfo"), {path});
    // When nothing matches, the size stays empty and the count stays 0.
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+([0-9]+)"));
    const auto s = size.match(out.info);
    if (s.hasMatch())
        out.size = QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
    const auto p = pages.match(out.info);
    if (p.hasMatch())
        out.count = p.captured(1).toInt();
    return out;
}

QList<PdfWord> pdfWords(const QString &path)
{
    const QString html = output(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // yMax is matched but not captured, since PdfWord keeps no bottom edge.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<PdfWord> out;
    // Splitting at "<page " leaves the text before the first page in element 0, so the loop starts
    // at 1 and each page number is the index minus 1.
    const QStringList pages = html.split(QStringLiteral("<page "));
    for (int page = 1; page < pages.size(); ++page) {
        for (auto it = word.globalMatch(pages[page]); it.hasNext();) {
            const auto m = it.next();
            out << PdfWord{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                           m.captured(4), page - 1};
        }
    }
    return out;
}

QList<PdfLine> pdfLines(const QString &path)
{
    QList<PdfWord> words = pdfWords(path);
    std::stable_sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
        return a.page != b.page ? a.page < b.page : a.yMin < b.yMin;
    });
    QList<QList<PdfWord>> rows;
    for (const PdfWord &w : words) {
        // A new row starts on a new page, or when a word's top is more than 3 points below the top
        // of the row's first word. For example, tops 100, 102.5 and 103 share one row, and 103.5
        // starts the next.
        if (rows.isEmpty() || rows.last().first().page != w.page || w.yMin - rows.last().first().yMin > 3)
            rows << QList<PdfWord>{};
        rows.last() << w;
    }
    // Only a comma decimal with exactly two digits counts. "-0,50" gives 0*100+50 = 50, then -50,
    // because the sign is kept apart from the whole part.
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d+),(\\d\\d)$"));
    QList<PdfLine> out;
    for (QList<PdfWord> &row : rows) {
        std::sort(row.begin(), row.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
        PdfLine line;
        QStringList texts;
        for (const PdfWord &w : row) {
            texts << w.text;
            const auto m = amount.match(w.text);
            if (m.hasMatch()) {
                const qint64 cents = m.captured(2).toLongLong() * 100 + m.captured(3).toInt();
                line.amounts << qMakePair(w.xMax, m.captured(1).isEmpty() ? cents : -cents);
            }
        }
        line.text = texts.join(QLatin1Char(' '));
        out << line;
    }
    return out;
}

std::optional<qint64> centsOf(const QString &text)
{
    // Zero, one or two decimals are accepted; an absent or single decimal is padded with "0", so
    // "7" gives 700 and "-0,5" gives -50.
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d+)(?:,(\\d{1,2}))?$"));
    const auto m = amount.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 cents = m.captured(2).toLongLong() * 100 + m.captured(3).leftJustified(2, QLatin1Char('0')).toInt();
    return m.captured(1).isEmpty() ? cents : -cents;
}

QString onlyFile(const QString &folder, const QString &pattern)
{
    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files);
    // No match and several matches both give an empty text.
    return files.size() == 1 ? folder + QLatin1Char('/') + files.first() : QString();
}

}  // namespace qvn::test
