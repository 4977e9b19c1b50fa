/*
 * Records what the program prints instead of printing it: each line or picture becomes an Item
 * stamped with the current document, page and position. print moves down one line height per line,
 * while newPage and endDoc reset the position. texts reads the record back in printing order, and
 * paper rebuilds the sheet's lines by position.
 */
#include "support/recording_printer.h"

#include <QImage>
#include <QMap>
#include <algorithm>

namespace qvn::test {

RecordingPrinter::RecordingPrinter(double lineHeight, double pageHeight)
    : m_lineHeight(lineHeight)
    , m_pageHeight(pageHeight)
{
    qvn::setPrinter(this);
}

RecordingPrinter::~RecordingPrinter()
{
    qvn::setPrinter(nullptr);
}

void RecordingPrinter::print(const QString &text)
{
    for (const QString &line : qvn::printedLines(text)) {
        // Once the countdown reaches 0, the rest of the text is dropped and failed() is true. With
        // failAfter(2), a three-line text records two lines.
        if (m_failAfter == 0)
            return;
        if (m_failAfter > 0)
            --m_failAfter;
        m_items << Item{m_documents, m_page, m_x, m_y, line};
        // Starting from y 0 with the default height of 240, three lines land at y 0, 240 and 480.
        m_x = 0;
        m_y += m_lineHeight;
    }
}

void RecordingPrinter::paintPicture(const QImage &picture, double x, double y, double, double)
{
    // A picture does not move the current position.
    m_items << Item{m_documents, m_page, x, y,
                    QStringLiteral("[picture %1x%2]").arg(picture.width()).arg(picture.height())};
}

void RecordingPrinter::newPage()
{
    ++m_page;
    ++m_newPages;
    m_x = 0;
    m_y = 0;
}

void RecordingPrinter::endDoc()
{
    // Later items belong to the next document, again from page 0.
    ++m_documents;
    m_page = 0;
    m_x = 0;
    m_y = 0;
}

QStringList RecordingPrinter::texts(int document) const
{
    QStringList out;
    for (const Item &i : m_items)
        if (i.document == document)
            out << i.text;
    return out;
}

QStringList RecordingPrinter::paper(int document) const
{
    QList<Item> mine;
    for (const Item &i : m_items)
        if (i.document == document)
            mine << i;
    std::stable_sort(mine.begin(), mine.end(), [](const Item &a, const Item &b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (a.y != b.y)
            return a.y < b.y;
        return a.x < b.x;
    });
    QStringList out;
    for (int k = 0; k < mine.size(); ++k) {
        // Items on one line of paper join with "|"; an empty text adds nothing.
        if (k > 0 && mine[k].page == mine[k - 1].page && mine[k].y == mine[k - 1].y) {
            if (mine[k].text.isEmpty())
                continue;
            // An empty first item leaves the line empty, so the next text joins without a leading
            // "|".
            out.last() += (out.last().isEmpty() ? QString() : QStringLiteral("|")) + mine[k].text;
        } else
            out << mine[k].text;
    }
    return out;
}

}  // namespace qvn::test
