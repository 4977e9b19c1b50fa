#pragma once
// Pieces the profit, employee and stock-tracking windows share: the date
// boxes, the error text of the report windows, and a grid that shows the
// rows of a bound statement.
#include <QDate>
#include <QList>
#include <QString>
#include <QTableView>
#include <optional>

#include "data/analysis_reports.h"

class QComboBox;
class QLineEdit;
class QSqlQueryModel;

namespace qvn::analysis {

// A date box: "dd/mm/yyyy" typed over a mask, today's date at first.
QLineEdit *dateBox(const char *name, QWidget *parent);

// "Se Produjo un Error en el Modulo<label>. Descripcion:<description>
//  Comunique este mensaje al Administrador"
QString moduleError(const QString &label, const QString &description);

// The hourglass while a grid fills or a report runs; normal again when it
// goes out of scope or is released (before a message is shown).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
    void release();

private:
    bool m_on = true;
};

// The user number behind the chosen entry of a seller list; nothing for
// the first entry ("Todos", "All Users", "Seleccione").
std::optional<qint64> chosenSeller(const QComboBox *combo);

// Runs a report file on the rows of a statement (print preview, printer or
// PDF, as set). False, with the reason in *error, when it could not run.
bool runReport(const QString &file, const BoundStatement &statement, const QString &subtitle, QString *error);

// The range as the printed reports show it under their title.
QString rangeText(const QString &fromWord, const QDate &from, const QString &toWord, const QDate &to);

enum class Cell { Text, Number, Date, DateTime };

struct GridColumn {
    QString heading;
    QString field;
    Cell kind = Cell::Text;
    int width = 100;
};

// A read-only grid of the rows of a statement. A refresh runs into a new
// model and shows it only when the statement succeeded: on failure the rows
// already shown stay. Every row is read before the refresh returns.
class ResultGrid : public QTableView {
    Q_OBJECT
public:
    ResultGrid(const char *name, const QList<GridColumn> &columns, QWidget *parent = nullptr);
    ~ResultGrid() override;

    // False (the error's description in *error) when the statement failed.
    bool refresh(const BoundStatement &statement, QString *error);

    int rows() const;
    QVariant value(int row, const QString &field) const;
    // The text a cell shows.
    QString text(int row, int column) const;
    QVariantList columnValues(const QString &field) const;

private:
    QList<GridColumn> m_columns;
    QSqlQueryModel *m_model = nullptr;
};

}  // namespace qvn::analysis
