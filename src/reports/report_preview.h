#pragma once
// Inside the report layer: the print preview. It lays the report out once
// (so it knows every page and their number, and keeps the place each page
// starts at) and then draws only the page looked at, reading that page's
// rows from its own start: a report of any length is previewed in the
// memory of one page, and any page, forward or back, costs the same.
//
// The page is shown at a zoom: the whole page or the page's width in the
// window (kept as the window changes size), or a scale made larger or
// smaller (Ctrl+plus, Ctrl+minus, the wheel with Ctrl). "Imprimir" opens
// the system's print dialog (printer, copies, pages) when there is a
// printer and prints only the pages chosen; with none, the report is
// written to a PDF file as any print would be, and the user is told where.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

#include "reports/report_output.h"

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace qvn::reports {

// The print system's job options (name, value, name, value...) less the
// pages it is asked to pick out of the job ("page-ranges"): the preview
// sends only the pages chosen, and the print server is not to pick again
// among them.
QStringList withoutPageRanges(const QStringList &jobOptions);

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Fit { WholePage, PageWidth, Scale };

    explicit ReportPreview(const Printable &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // False when the report could not be laid out or drawn (why in `error`).
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    int pageCount() const { return int(m_starts.size()); }
    int currentPage() const { return m_page; }   // from 0
    void showPage(int page);

    Fit fit() const { return m_fit; }
    // The sheet's size on the screen to the page's at 96 dots to the inch.
    double zoom() const { return m_zoom; }
    void setFit(Fit fit);
    void zoomBy(double factor);

    // What stands in for the print dialog: it sets the printer up (pages,
    // copies, file) and says whether to print. While one is installed a
    // printer is taken to exist. An empty function puts the dialog back.
    using PrintChooser = std::function<bool(QPrinter &printer, int pages)>;
    static void setPrintChooser(PrintChooser chooser);

    QPushButton *bprimera, *banterior, *bsiguiente, *bultima, *bimprimir, *bcerrar;
    QPushButton *bpagina, *bancho, *bmas, *bmenos;
    QLabel *lpagina;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void draw();
    void print();
    double fitZoom(Fit fit) const;

    const Printable &m_report;
    QList<int> m_starts;
    EntryMarks m_marks;
    std::unique_ptr<EntrySource> m_source;
    int m_sourcePage = -1;   // the page whose first entry `m_source` gives next
    int m_page = 0;
    Fit m_fit = Fit::PageWidth;
    double m_zoom = 1.0;
    QString m_error;
    QScrollArea *m_scroll;
    QLabel *m_sheet;
};

}  // namespace qvn::reports
