#pragma once
// The pieces under the report frame (reports/report_frame.h): date boxes,
// day ranges, the seller filter, the busy pointer, the error text, the grid
// and print steps, the dialog set-up. Report windows use them through the
// frame; other windows may use the named controls.
//
//   tfecha1 = qvn::reports::dateBox("tfecha1", this);        // today, mask 99/99/9999
//   const auto from = qvn::reports::dateOf(tfecha1);         // nothing: show the date message
//   const auto range = qvn::reports::dayRange(*from, *to);    // "yyyy-MM-dd 00:00:00" .. "23:59:59"
//   q.add(" where fecha_venta >= ? and fecha_venta <= ? ", {range.first, range.last});
//   if (const auto id = qvn::reports::chosenId(cvend))        // nothing for "Todos"
//       q.add(" and Usuarios.Vendedor_id = ? ", {*id});
//   qvn::reports::printReport("listado04.rpt", q, "ListadoProductos.LlamoCrystal");
//
// Ids of categories and sellers travel as the combo boxes' item data (see
// fillChoices in widgets/choices.h) and are bound; names never go into SQL.
#include <QDate>
#include <QString>
#include <optional>
#include <utility>

#include "reports/report.h"

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qvn::reports {

// A masked date box ("99/99/9999", blank prompt) holding today's date
// (dd/MM/yyyy). An invalid date such as 31/02/2005 can be typed: dateOf()
// then answers nothing.
QLineEdit *dateBox(const QString &name, QWidget *parent);
std::optional<QDate> dateOf(const QLineEdit *box);
// The two boxes' days; when either is no date, `message` is shown and the
// answer is nothing.
std::optional<std::pair<QDate, QDate>> daysOf(const QLineEdit *first, const QLineEdit *last, const QString &message);

// From the first day at 00:00:00 to the last day at 23:59:59, as the stored
// date text. A first day after the last one simply matches nothing.
struct DayRange {
    QString first;
    QString last;
};
DayRange dayRange(const QDate &from, const QDate &to);

// The row number kept as the chosen entry's item data; nothing for an entry
// without one ("Todos", "All Users", "Seleccione").
std::optional<qint64> chosenId(const QComboBox *combo);

// The hourglass while it lives; the pointer comes back however the scope ends.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// "Se Produjo un Error en el Modulo<label>. Descripcion:<description>
//  Comunique este mensaje al Administrador" (no blank after the colon).
QString moduleError(const QString &label, const QString &description);

class ReportGrid;
// The refresh step of a report window (ActualizoGrilla): the busy pointer,
// the grid refreshed, and on failure the error dialog with the window's
// label (the rows shown stay). True when the grid shows the new rows.
bool refreshGrid(ReportGrid *grid, const Query &query, const QString &label);

// The print step of a report window (LlamoCrystal): the busy pointer, the
// report run, and on failure the error dialog with the window's label.
// True when the report ran.
bool printReport(const QString &reportName, const Query &query, const QString &label,
                 const QString &subtitle = {});

// "Del dd/MM/yyyy al dd/MM/yyyy" (+ ", Vendedor: name"), the line printed
// under a report's title.
QString rangeSubtitle(const QDate &from, const QDate &to, const QString &seller = {});

// A report window's frame: a fixed dialog without minimise or maximise
// boxes, modal, with the caption.
void setUpReportDialog(QDialog *dialog, const QString &objectName, const QString &caption);
// Centres a dialog on the main window (or the screen when there is none).
void centreOnMainWindow(QDialog *dialog);

// Controls named as the windows name them (objectName = name).
QPushButton *reportButton(const QString &name, const QString &text, QWidget *parent);
QRadioButton *orderOption(const QString &name, const QString &text, QWidget *parent);
QLabel *reportLabel(const QString &name, const QString &text, QWidget *parent);
// A bold, larger label: the window's title or a grid's caption.
QLabel *titleLabel(const QString &name, const QString &text, QWidget *parent, double scale = 1.4);
// A drop-down list the user can only pick from.
QComboBox *pickList(const QString &name, QWidget *parent);

}  // namespace qvn::reports
