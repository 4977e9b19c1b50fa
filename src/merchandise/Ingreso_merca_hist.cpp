/*
 * Shows the intake history grid and deletes one intake. The constructor builds a LotListModel over
 * the lot query from qvn::lotGrid, fetches every row and hides the three id columns. The radio
 * buttons reload the grid in another order through ActualizoGrilla. Deleting reads hidden column 6
 * of the current row and passes it to qvn::deleteIntake with the session user and the current
 * time. The dialog then reports the outcome and reloads the grid, except when the deletion failed.
 */
#include "merchandise/Ingreso_merca_hist.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

#include "db/errors.h"
#include "data/merchandise.h"
#include "data/session.h"
#include "widgets/workspace_form.h"
#include "platform/msgbox.h"
#include "platform/option_choice.h"
#include "platform/regional.h"
#include "widgets/error_box.h"

namespace {

// Quantities and prices in the shop's number text, dates as dd/mm/yyyy.
class LotListModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Only displayed, non-null values are formatted. Columns 1 and 2 (quantity, price) become the
    // shop's number text, and column 3 turns the stored date-time into a date. Other roles, other
    // columns and nulls pass through unchanged.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        const QVariant value = QSqlQueryModel::data(index, role);
        if (role != Qt::DisplayRole || !value.isValid() || value.isNull())
            return value;
        if (index.column() == 1 || index.column() == 2)
            return qvn::numberText(value.toDouble());
        if (index.column() == 3) {
            const QDateTime moment = qvn::parseDbDateTime(value.toString());
            // A date text that does not parse is shown as stored rather than as an empty cell.
            return moment.isValid() ? qvn::dateText(moment.date()) : value;
        }
        return value;
    }
};

}  // namespace

Ingreso_merca_hist::Ingreso_merca_hist(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Ingreso_merca_hist"));
    setWindowTitle(QStringLiteral("Carga Historica de Stock"));
    Label6 = new QLabel(QStringLiteral("CARGA HISTORICA DE STOCK"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont heading = Label6->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    Label6->setFont(heading);

    Adodc1 = new LotListModel(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    Grilla = qvn::form::listGrid(this, "Grilla", Adodc1);

    auto *options = new QGroupBox(this);
    l5 = new QLabel(QStringLiteral("Ordenado por:"), options);
    l5->setObjectName(QStringLiteral("l5"));
    o1 = new QRadioButton(QStringLiteral("Fecha Compra"), options);
    o1->setObjectName(QStringLiteral("o1"));
    o2 = new QRadioButton(QStringLiteral("Cantidad"), options);
    o2->setObjectName(QStringLiteral("o2"));
    o3 = new QRadioButton(QStringLiteral("Precio"), options);
    o3->setObjectName(QStringLiteral("o3"));
    // Purchase date is the checked option, which matches the grid loaded by date at the end of the
    // constructor.
    o1->setChecked(true);
    auto *optionLayout = new QHBoxLayout(options);
    optionLayout->addWidget(l5);
    optionLayout->addWidget(o1);
    optionLayout->addWidget(o2);
    optionLayout->addWidget(o3);
    optionLayout->addStretch(1);

    belimino = new QPushButton(QStringLiteral("Eliminar"), this);
    belimino->setObjectName(QStringLiteral("belimino"));
    b_salir = new QPushButton(QStringLiteral("Salir"), this);
    b_salir->setObjectName(QStringLiteral("b_salir"));
    // Enter never deletes by itself: the default button leaves.
    belimino->setAutoDefault(false);
    b_salir->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(belimino);
    buttons->addWidget(b_salir);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label6);
    layout->addWidget(Grilla, 1);
    layout->addWidget(options);
    layout->addLayout(buttons);

    // Each option reloads the whole grid with its order code; 0, 1 and 2 match the LotOrder
    // mapping in ActualizoGrilla.
    qvn::onChosen(o1, this, [this] { ActualizoGrilla(0); });
    qvn::onChosen(o2, this, [this] { ActualizoGrilla(1); });
    qvn::onChosen(o3, this, [this] { ActualizoGrilla(2); });
    connect(belimino, &QPushButton::clicked, this, [this] { belimino_Click(); });
    connect(b_salir, &QPushButton::clicked, this, &QDialog::reject);

    // The constructor loads the grid itself, so the dialog opens with the lots in purchase-date
    // order.
    ActualizoGrilla(0);
    setFixedSize(720, 460);
}

void Ingreso_merca_hist::ActualizoGrilla(int order)
{
    // Any code other than 1 or 2 falls back to purchase-date order.
    const qvn::LotOrder by = order == 1 ? qvn::LotOrder::Quantity
        : order == 2                    ? qvn::LotOrder::Price
                                        : qvn::LotOrder::PurchaseDate;
    QSqlQuery query = qvn::lotGrid(by);
    // A query that did not run leaves the grid as it was.
    if (!query.isActive())
        return;
    Adodc1->setQuery(std::move(query));
    // QSqlQueryModel fetches rows lazily in batches; pulling them all makes rowCount the full
    // number of lots.
    while (Adodc1->canFetchMore())
        Adodc1->fetchMore();
    static const char *const headings[] = {"Productos", "Cantidad", "Precio", "Fecha Compra", "lote_id",
                                           "producto_id", "fila"};
    // The columns headed lote_id, producto_id and fila stay in the model but are hidden. Column 6
    // (fila) is the value belimino_Click deletes by.
    for (int c = 0; c < 7; ++c) {
        Adodc1->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(headings[c]));
        Grilla->setColumnHidden(c, c > 3);
    }
    Grilla->setColumnWidth(0, 320);
    // Making the first row current gives Eliminar a target without a click. An empty result leaves
    // no current index, and belimino_Click then does nothing.
    if (Adodc1->rowCount() > 0)
        Grilla->setCurrentIndex(Adodc1->index(0, 0));
}

void Ingreso_merca_hist::belimino_Click()
{
    const QModelIndex current = Grilla->currentIndex();
    // With nothing to delete the method returns silently, without asking.
    if (Adodc1->rowCount() == 0 || !current.isValid())
        return;
    if (qvn::msgBox(QStringLiteral("Esta seguro que desea ELIMINAR la compra seleccionada.? Atencion esta "
                                   "eliminacion actualizara el Stock"),
                    qvn::MsgButtons::YesNo, qvn::MsgIcon::Information, QStringLiteral("Atencion"))
        != qvn::MsgAnswer::Yes)
        return;
    // The id comes from hidden column 6 of the current row, not from any visible cell.
    const qint64 row = Adodc1->index(current.row(), 6).data().toLongLong();
    const qvn::Result<qvn::LotDeletion> deleted =
        qvn::deleteIntake(row, qvn::session().usuario_id.toLongLong(), QDateTime::currentDateTime());
    // Gone means the row was already deleted elsewhere, and the reload below removes it from the
    // list. Failed shows the error text and returns without reloading, so the list stays as it
    // was.
    switch (deleted.value) {
    case qvn::LotDeletion::Deleted:
        qvn::msgBox(QStringLiteral("La Eliminacion de la Carga de Stock ha sido exitosa."), qvn::MsgButtons::Ok,
                    qvn::MsgIcon::Information, QStringLiteral("D A T O S   A C T U A L I Z A D O S"));
        break;
    case qvn::LotDeletion::Gone:
        error_box::mostrar(QStringLiteral("La compra seleccionada ya no existe: fue eliminada desde otro puesto. "
                                          "La lista se actualizara."));
        break;
    case qvn::LotDeletion::Failed:
        error_box::mostrar(qvn::functionErrorText(QStringLiteral("belimino_Click"), deleted.failure));
        return;
    }
    // Reloaded in purchase-date order after a deletion or a vanished row.
    ActualizoGrilla(0);
}
