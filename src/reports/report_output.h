#pragma once
// Inside the report layer: the page geometry every output shares (so the
// preview, the paper, the PDF file and the plain text break pages at the
// same rows), the drawing on a paged device, and the three destinations.
//
// A report's rows reach the pages as entries, one at a time, from a source
// that can be started again from the top: the pages are laid out once to
// know where each one starts (and so how many there are), then again to be
// drawn. Only one page's rows are ever held.
#include <QPageLayout>
#include <functional>
#include <memory>

#include "reports/report.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace qvn::reports {

// A4 with half-inch margins, in the layout's orientation.
QPageLayout pageLayoutFor(const Document &document);

// One thing a page holds: a line above the table, a row, or a line below it.
struct Entry {
    enum Kind { HeaderLine, Row, FooterLine } kind = Row;
    Document::Row row;
    Line line;
};

// A place among a report's entries, taken from one of its sources: another
// source of the same report started there gives the same entries on.
class EntryMark {
public:
    virtual ~EntryMark() = default;
};
using EntryMarks = QList<std::shared_ptr<const EntryMark>>;

// The entries of one report, in order, read once.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // The next entry; false at the end (or when reading failed: see error()).
    virtual bool next(Entry &entry) = 0;
    // Why reading stopped early; empty when it reached the end.
    virtual QString error() const { return {}; }
    // The place of the next entry; nothing when this source cannot be
    // started anywhere but at its first entry.
    virtual std::shared_ptr<const EntryMark> mark() const { return nullptr; }
    // Stands at a place marked on a source of the same report; false when
    // it cannot.
    virtual bool seek(const EntryMark &) { return false; }
};
using EntrySources = std::function<std::unique_ptr<EntrySource>()>;

// The entries of a composed document (header lines, rows, footer lines).
EntrySources entriesOf(const Document &document);

// The number of the entry each page starts with (the first is 0); at least
// one page. False when the source failed (why in `error`). `marks`, when
// asked for, receives the place each page starts at (nothing for a page of
// a source that cannot be started there), so that any page can be drawn
// without reading the ones before it.
bool layOut(const Document &document, const EntrySources &entries, QList<int> *starts, QString *error = nullptr,
            EntryMarks *marks = nullptr);

// Stands a new source at the start of page `page` (from 0): at its mark, or
// read on from the first entry when it has none. Nothing when no source
// can be made.
std::unique_ptr<EntrySource> sourceAtPage(const EntrySources &entries, const QList<int> &starts,
                                          const EntryMarks &marks, int page);

// Draws every page on the device (its page layout already set). False when
// the device cannot be painted on or the entries cannot be read.
bool paintReport(const Document &document, const EntrySources &entries, QPagedPaintDevice &device,
                 QString *error = nullptr);
// Draws only the chosen pages (numbered from 1), in order, on the device.
bool paintPages(const Document &document, const EntrySources &entries, QPagedPaintDevice &device,
                const std::function<bool(int page)> &chosen, QString *error = nullptr);
bool paintDocument(const Document &document, QPagedPaintDevice &device);

// Draws page `page` (from 0) of a report laid out in `starts`, with the
// painter's origin at the top left corner of the printable area and
// `dotsPerPoint` device dots to a point. The entries are read from `source`,
// which stands at the page's first entry and is left at the next page's.
void paintPage(const Document &document, const QList<int> &starts, int page, EntrySource &source,
               QPainter &painter, double dotsPerPoint);

// The running sum of a summed column: an amount's in whole cents (each row
// as it is shown), any other number's as an exact sum of doubles.
struct ColumnSum {
    qint64 cents = 0;
    ExactSum number;
};

// A layout's rows made into the document's rows, one at a time: the group
// headings, the rows, the subtotals, then the total and the closing lines
// (no rows, row count).
class Composer {
public:
    explicit Composer(const Layout &layout);
    void add(const QVariantList &row, QList<Document::Row> &out);
    void finish(QList<Document::Row> &out, QList<Line> &closing);
    int rows() const { return m_rows; }

private:
    void closeGroup(QList<Document::Row> &out);

    Layout m_layout;
    bool m_sums = false;
    QList<ColumnSum> m_groupSums;
    QList<ColumnSum> m_totalSums;
    QString m_currentGroup;
    bool m_inGroup = false;
    int m_rows = 0;
};

// A document without rows: the title, the columns and the rest of its frame.
Document frame(const QString &name, const Layout &layout, const QString &subtitle);

// A report ready to go out: its document (title, columns, ...; the rows
// come from `entries`).
struct Printable {
    Document document;
    EntrySources entries;
};

// Names the printer's job after the document and gives it the document's
// page layout.
void setUpPrinter(QPrinter &printer, const Document &document);
// Prints the chosen pages (numbered from 1; every page when no choice is
// given) on a printer set up for the report; false (with the reason) on
// failure.
bool printReport(const Printable &report, QPrinter &printer, const std::function<bool(int page)> &chosen,
                 QString *error);

// Writes the report to a PDF file; false (with the reason) on failure.
bool writePdf(const Printable &report, const QString &path, QString *error = nullptr);

// Sends the report to a destination; runs the preview modally.
Outcome send(const Printable &report, Destination where);

}  // namespace qvn::reports
