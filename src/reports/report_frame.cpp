/*
 * Carries out the report frame's run steps and part makers. The run steps ask the window for its
 * statement for the grid or the report, and run nothing when none comes back; the base statement
 * never returns one. The part makers create each widget on the host and forward to the report
 * layer's helpers, adding sizes or flags. ReportDialog is both the QDialog and the frame, and
 * passes itself as the host. It either applies the shared fixed setup, or only names itself, sets
 * its caption and makes itself modal.
 */
#include "reports/report_frame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "reports/report_window.h"

namespace qvn::reports {

// Every part made later is parented to m_host, so it has to be a live widget whenever a part maker
// is called.
ReportFrame::ReportFrame(QWidget *host)
    : m_host(host)
{
}

std::optional<Query> ReportFrame::statement(Para)
{
    return std::nullopt;
}

// An empty optional means the window has already told the user why, so nothing is run.
void ReportFrame::requestRows()
{
    if (const auto sql = statement(Para::Grilla))
        ActualizoGrilla(*sql);
}

void ReportFrame::printRows()
{
    if (const auto sql = statement(Para::Reporte))
        LlamoCrystal(*sql);
}

bool ReportFrame::ActualizoGrilla(const Query &sql)
{
    // The grid and the error label come from setRunTargets; until that is called, m_grid is null.
    return refreshGrid(m_grid, sql, m_gridLabel);
}

bool ReportFrame::LlamoCrystal(const Query &sql)
{
    // The file and the line under the title as they are when the report runs.
    return printReport(printedFile(), sql, m_printLabel, subtitle());
}

void ReportFrame::setRunTargets(ReportGrid *grid, const QString &gridLabel, const QString &printLabel)
{
    m_grid = grid;
    m_gridLabel = gridLabel;
    m_printLabel = printLabel;
}

void ReportFrame::connectRunButtons(QPushButton *request, QPushButton *print, QPushButton *exit)
{
    // Each connection has m_host as its context, so the lambdas, which capture this, are
    // disconnected when the host is destroyed.
    QObject::connect(request, &QPushButton::clicked, m_host, [this] { requestRows(); });
    QObject::connect(print, &QPushButton::clicked, m_host, [this] { printRows(); });
    QObject::connect(exit, &QPushButton::clicked, m_host, [this] { closeFrame(); });
}

QLabel *ReportFrame::title(const QString &name, const QString &text, double scale) const
{
    return titleLabel(name, text, m_host, scale);
}

QLabel *ReportFrame::label(const QString &name, const QString &text) const
{
    return reportLabel(name, text, m_host);
}

QLineEdit *ReportFrame::dateBox(const QString &name) const
{
    return reports::dateBox(name, m_host);
}

QComboBox *ReportFrame::chooser(const QString &name, int chars) const
{
    QComboBox *c = pickList(name, m_host);
    // With chars at 0 or below, the combo box keeps its default size policy.
    if (chars > 0) {
        c->setMinimumContentsLength(chars);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    return c;
}

QComboBox *ReportFrame::typedChooser(const QString &name, int chars) const
{
    QComboBox *c = chooser(name, chars);
    // Editable with NoInsert: a typed text becomes the current text, but pressing Enter never adds
    // it to the items.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton *ReportFrame::runButton(const QString &name, const QString &text, int minimumWidth) const
{
    QPushButton *b = reportButton(name, text, m_host);
    b->setMinimumWidth(minimumWidth);
    return b;
}

QRadioButton *ReportFrame::option(const QString &name, const QString &text, QWidget *parent) const
{
    // A null parent puts the option on the host; a given parent such as a group box lets its
    // options form a separate exclusive set.
    return orderOption(name, text, parent ? parent : m_host);
}

ReportGrid *ReportFrame::grid(const QString &name, const QList<GridColumn> &columns) const
{
    auto *g = new ReportGrid(name, m_host);
    g->setColumns(columns);
    return g;
}

std::optional<std::pair<QDate, QDate>> ReportFrame::days(const QLineEdit *first, const QLineEdit *last,
                                                         const QString &message)
{
    return daysOf(first, last, message);
}

bool ReportFrame::print(const QString &file, const Query &sql, const QString &label, const QString &subtitle)
{
    return printReport(file, sql, label, subtitle);
}

// QDialog comes first among the bases, so it is already built when ReportFrame receives this as
// its host widget.
ReportDialog::ReportDialog(const QString &objectName, const QString &caption, QWidget *parent, bool fixed)
    : QDialog(parent)
    , ReportFrame(this)
{
    // fixed applies the shared report-dialog setup; otherwise only the name, the caption and
    // modality are set, and the default window flags stay.
    if (fixed) {
        setUpReportDialog(this, objectName, caption);
    } else {
        setObjectName(objectName);
        setWindowTitle(caption);
        setModal(true);
    }
}

void ReportDialog::centre(Centre on)
{
    if (on == Centre::MainWindow) {
        centreOnMainWindow(this);
        return;
    }
    // adjustSize runs first so that rect() has the final size. The centre of the available
    // geometry minus the rect's centre is the top-left corner that puts the dialog in the middle,
    // clear of taskbars.
    adjustSize();
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

}  // namespace qvn::reports
