#pragma once
// Inside the report layer: the print preview. It lays the report out once
// (so it knows every page and their number) and then draws only the page
// looked at, reading that page's rows when it is shown: a report of any
// length is previewed in the memory of one page. "Imprimir" sends the same
// pages to the printer.
#include <QDialog>
#include <memory>

#include "reports/report_output.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace qvn::reports {

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const Printable &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // False when the report could not be laid out or drawn (why in `error`).
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    int pageCount() const { return int(m_starts.size()); }
    int currentPage() const { return m_page; }   // from 0
    void showPage(int page);

    QPushButton *bprimera, *banterior, *bsiguiente, *bultima, *bimprimir, *bcerrar;
    QLabel *lpagina;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const Printable &m_report;
    QList<int> m_starts;
    std::unique_ptr<EntrySource> m_source;
    int m_sourcePage = -1;   // the page whose first entry `m_source` gives next
    int m_page = 0;
    QString m_error;
    QScrollArea *m_scroll;
    QLabel *m_sheet;
};

}  // namespace qvn::reports
