#pragma once
// The report layer: a printed report is named by its file name
// ("listado01.rpt"), reads the rows of bound SQL (or, for a work-table
// report, the fixed SELECT of its layout) and is laid out by a layout of ours
// kept with the code (catalog.cpp, layouts/). It becomes a paginated A4
// document (title, print date, column headings on every page, page numbers)
// sent to the print preview (default), the default printer, or a PDF file.
//
//   qvn::reports::Query q{QStringLiteral("SELECT ... WHERE fecha >= ? AND fecha <= ?"), {from, to}};
//   const qvn::reports::Outcome out = qvn::reports::run(QStringLiteral("listado04.rpt"), q);
//   if (!out.ok) ... out.error tells why (missing layout, SQL error, PDF not written)
//
// Where it goes: the setting "PrintTo" (a folder) sends every report to a
// new PDF file in that folder; otherwise the setting "ReportDestination"
// ("Printer") prints straight to the default printer; otherwise the print
// preview opens (modal, through qvn::runModal, objectName "vista_previa"),
// which draws only the page looked at.
// Tests install a capture (setCapture) that receives the composed document
// instead; plainText() renders it as the pages would read.
//
// Adding a report: write its Layout in src/reports/layouts/<name>.cpp and
// list the name in catalog.cpp. Columns refer to the query's fields by
// position (0 = the first field of the SELECT).
#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "db/errors.h"
#include "db/statement.h"

namespace qvn::reports {

// How a value is written: Text as is; Integer as a whole number; Number in
// the general number text ("12,5"); Money, an amount to the cent with two
// decimals ("12,50"); Amount, an amount to the cent in the general number
// text ("12,5", "1,13"); Date "dd/MM/yyyy"; DateTime "dd/MM/yyyy HH:mm:ss"
// (the date alone when the time is 00:00:00). Null is written as nothing.
// An amount is rounded to the cent as qvn::Money rounds (1,125 -> 1,13), and
// summed amounts add up their cents as shown, so that every subtotal and
// total is the sum of the rows above it.
enum class Format { Text, Integer, Number, Money, Date, DateTime, Amount };

// Money and Amount: amounts shown and summed to the cent.
inline bool isAmount(Format format) { return format == Format::Money || format == Format::Amount; }
enum class Align { Left, Center, Right };

QString formatValue(const QVariant &value, Format format);

// A running sum that keeps the rounding error of each addition (Neumaier),
// so that 300 x 0,1 is 30 and not 30,0000000000002.
class ExactSum {
public:
    void add(double x);
    double value() const { return m_sum + m_error; }

private:
    double m_sum = 0;
    double m_error = 0;
};

struct Column {
    int field = 0;            // position of the field in the query's rows
    QString heading;
    Format format = Format::Text;
    int width = 10;           // in characters; the page is shared out in proportion
    Align align = Align::Left;
    bool summed = false;      // added up in the group subtotals and the grand total
};

// Rows grouped by the value of one field (the query orders them): a heading
// line before each group ("Rubro: Almacen") and, when some column is summed,
// a subtotal line after it.
struct Grouping {
    int field = 0;
    QString heading;          // written before the group's value
    Format format = Format::Text;
};

// A free line above or below the table.
struct Line {
    QString text;
    bool bold = false;
    Align align = Align::Left;
};

using Rows = QList<QVariantList>;

struct Layout {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<Column> columns;
    std::optional<Grouping> group;
    QString subtotalLabel = QStringLiteral("Subtotal");
    bool grandTotal = false;                  // a total line for the summed columns
    QString totalLabel = QStringLiteral("TOTAL");
    bool rowCount = false;                    // "Cantidad de registros: n" at the end
    bool showName = true;                     // the report file's name beside the print date
    // The layer's own words (print date, page numbers, row count, no rows)
    // in English instead of Spanish, for the English reports.
    bool english = false;
    // Work-table reports: the fixed SELECT (no parameters) that reads the
    // table, used when the caller hands no SQL.
    QString source;
    // Lines above the table (first page) and below it (last page), made from
    // the rows. The lines above may read the database (company data,
    // buyer): a read that fails gives its reason, and nothing is printed.
    std::function<Result<QList<Line>>(const Rows &)> header;
    std::function<QList<Line>(const Rows &)> footer;
};

// The layout of a report file name (case ignored); nothing when it has none.
std::optional<Layout> findLayout(const QString &name);
QStringList layoutNames();

// Bound SQL: the text holds only fixed pieces and "?" placeholders.
using Query = qvn::Statement;

// A composed report, ready to be paged and drawn.
struct Document {
    enum class RowKind { Data, GroupHeading, Subtotal, Total };
    struct Row {
        RowKind kind = RowKind::Data;
        QStringList cells;    // one per column; a group heading has one text
    };
    QString name;             // the report file name
    QString title;
    QString subtitle;         // optional line under the title (the range asked for)
    QDateTime printedAt;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool showName = true;
    QList<Column> columns;
    QList<Line> header;
    QList<Row> rows;
    QList<Line> footer;
    int dataRows = 0;
    bool english = false;     // the layer's own words in English
};

// Builds the document of a layout from its rows; the reason when the lines
// above the table could not be read.
Result<Document> compose(const QString &name, const Layout &layout, const Rows &rows, const QString &subtitle = {});

// The pages as text: each page holds the title, the date, its page number,
// the column headings (on the first page after the lines above the table)
// and its rows, as a reader of the paper sees them;
// pages are separated by a form feed ("\f"). Same page breaks as the print.
QString plainText(const Document &document);
// Number of pages the document prints on.
int pageCount(const Document &document);

enum class Destination { Preview, Printer, Pdf };
// Where reports go now (see the top of this file).
Destination destination();

struct Outcome {
    bool ok = false;
    QString error;            // why it failed, in the user's words
    QString pdfPath;          // the file written (PDF destination)
    int rows = 0;             // data rows printed
};

// Sends the report to the destination. Its rows are read as the pages are
// drawn (laid out once to count the pages, then drawn), never all held;
// only a layout with lines made from every row (an invoice) and the tests'
// capture get the whole document composed first. Shows nothing itself on
// failure: the calling window reports `error` with its own label. After a
// PDF file is written the user is told where it is, as for tickets.
Outcome run(const QString &name, const Query &query = {}, const QString &subtitle = {});

// Writes the document to a PDF file; false (with the reason) on failure.
bool writePdf(const Document &document, const QString &path, QString *error = nullptr);

// Tests: while installed, run() hands the composed document here instead of
// sending it anywhere. An empty function removes it.
using Capture = std::function<void(const Document &)>;
void setCapture(Capture capture);

}  // namespace qvn::reports
