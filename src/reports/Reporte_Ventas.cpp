/*
 * Shows four independent report groups with no grid. Each Requerir button reads its own date boxes
 * or list, builds its SQL through the data layer and hands it to print with the report file, an
 * error context and a subtitle. The three dated buttons stop after days() refuses a range, and the
 * seller lists name the seller in the subtitle only when a seller number is chosen. The
 * final-close button first refills the work table for its range and prints only when that refill
 * reports success. mostrar opens the dialog through openOnce, so a second request does not make a
 * second window.
 */
#include "reports/Reporte_Ventas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/Funciones_usuarios.h"
#include "data/general_sales_report.h"
#include "platform/msgbox.h"
#include "reports/report_window.h"
#include "widgets/choices.h"
#include "widgets/error_box.h"
#include "widgets/shown.h"

namespace {

// All three dated buttons pass this message to days().
const QString kDateMessage = QStringLiteral(
    "Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente.");
// Form_Load shows this when the category list comes back empty.
const QString kNoCategories = QStringLiteral(
    "Se han eliminado todos los rubros existentes, por lo cual no se puede agregar mercaderia. Ingrese en "
    "configuracion Avanzada y agregue por lo menos un rubro");

// The seller chosen in a combo box, and the name the printed report shows.
std::optional<qint64> chosenSeller(const QComboBox *combo, QString *name)
{
    // The name goes out through the pointer, so one call gives both the filter and the subtitle
    // text.
    const std::optional<qint64> id = qvn::reports::chosenId(combo);
    *name = id ? combo->currentText() : QString();
    return id;
}

}  // namespace

Reporte_Ventas::Reporte_Ventas(QWidget *parent)
    : ReportDialog(QStringLiteral("Reporte_Ventas"), QStringLiteral("REPORTE DE VENTAS"), parent)
{
    buildLayout();
    Form_Load();
}

void Reporte_Ventas::mostrar(QWidget *owner)
{
    // The dialog is centred on the main window.
    openOnce<Reporte_Ventas>(owner, Centre::MainWindow);
}

void Reporte_Ventas::buildLayout()
{
    // Buttons as wide as their text; lists 22 characters wide.
    auto button = [this](const char *name, const QString &text) {
        return runButton(QString::fromLatin1(name), text, 0);
    };
    auto combo = [this](const char *name) { return chooser(QString::fromLatin1(name), 22); };
    // These are plain labels with no object name.
    auto text = [this](const QString &words) { return label(QString(), words); };
    // A group of a date range, an optional combo box and its button.
    auto rangeGroup = [&](const QString &title, QLineEdit *from, QLineEdit *to, const QString &comboLabel,
                          QComboBox *choice, QPushButton *run) {
        // The rows are: from-date at 0, to-date at 1, the list at 2 when one is given, and the
        // button on the next row. So the final-close group, which has no list, puts its button at
        // row 2.
        auto *group = new QGroupBox(title, this);
        auto *grid = new QGridLayout(group);
        grid->addWidget(text(QStringLiteral("Fecha Desde:")), 0, 0);
        grid->addWidget(from, 0, 1, Qt::AlignLeft);
        grid->addWidget(text(QStringLiteral("Fecha Hasta:")), 1, 0);
        grid->addWidget(to, 1, 1, Qt::AlignLeft);
        int row = 2;
        if (choice) {
            grid->addWidget(text(comboLabel), row, 0);
            grid->addWidget(choice, row, 1);
            ++row;
        }
        grid->addWidget(run, row, 1, Qt::AlignRight);
        grid->setColumnStretch(1, 1);
        return group;
    };

    ltitulo = title(QStringLiteral("ltitulo"), QStringLiteral("REPORTE DETALLADO DE VENTAS POR RUBRO"), 1.3);
    ltitulo->setAlignment(Qt::AlignCenter);

    tfecha1 = dateBox(QStringLiteral("tfecha1"));
    tfecha2 = dateBox(QStringLiteral("tfecha2"));
    tfecha3 = dateBox(QStringLiteral("tfecha3"));
    tfecha4 = dateBox(QStringLiteral("tfecha4"));
    tfecha5 = dateBox(QStringLiteral("tfecha5"));
    tfecha6 = dateBox(QStringLiteral("tfecha6"));
    cvend = combo("cvend");
    cvend2 = combo("cvend2");
    crub = combo("crub");
    b_requerir = button("b_requerir", QStringLiteral("Requerir"));
    b_requerir2 = button("b_requerir2", QStringLiteral("Requerir"));
    breq_stock = button("breq_stock", QStringLiteral("Requerir"));
    b_req_cierre_final = button("b_req_cierre_final", QStringLiteral("Requerir"));
    boton_volver = button("boton_volver", QStringLiteral("Salir"));

    QGroupBox *sales = rangeGroup(QStringLiteral("REPORTE DETALLADO DE VENTAS"), tfecha1, tfecha2,
                                  QStringLiteral("Vendedor:"), cvend, b_requerir);
    QGroupBox *cancelled = rangeGroup(QStringLiteral("REPORTE DETALLADO DE VENTAS ANULADAS"), tfecha3, tfecha4,
                                      QStringLiteral("Vendedor:"), cvend2, b_requerir2);
    // The final-close group has no list and no list label.
    QGroupBox *close = rangeGroup(QStringLiteral("CIERRE DE CAJA FINAL"), tfecha5, tfecha6, QString(), nullptr,
                                  b_req_cierre_final);
    auto *stock = new QGroupBox(QStringLiteral("REPORTE DE $ EN MERCADERIA PARADA"), this);
    auto *stockGrid = new QGridLayout(stock);
    stockGrid->addWidget(text(QStringLiteral("Seleccion de Rubro: ")), 0, 0);
    stockGrid->addWidget(crub, 0, 1);
    stockGrid->addWidget(breq_stock, 1, 1, Qt::AlignRight);
    stockGrid->setColumnStretch(1, 1);
    // An empty stretching row 2 keeps the stock group's list and button at its top when the group
    // beside it is taller.
    stockGrid->setRowStretch(2, 1);

    connect(b_requerir, &QPushButton::clicked, this, &Reporte_Ventas::b_requerir_Click);
    connect(b_requerir2, &QPushButton::clicked, this, &Reporte_Ventas::b_requerir2_Click);
    connect(breq_stock, &QPushButton::clicked, this, &Reporte_Ventas::breq_stock_Click);
    connect(b_req_cierre_final, &QPushButton::clicked, this, &Reporte_Ventas::b_req_cierre_final_Click);
    // Salir rejects the dialog.
    connect(boton_volver, &QPushButton::clicked, this, &QDialog::reject);

    // The groups form a two-by-two layout: sales and cancellations above, stock and final close
    // below.
    auto *groups = new QGridLayout;
    groups->addWidget(sales, 0, 0);
    groups->addWidget(cancelled, 0, 1);
    groups->addWidget(stock, 1, 0);
    groups->addWidget(close, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(boton_volver);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ltitulo);
    layout->addLayout(groups);
    layout->addLayout(buttons);
}

void Reporte_Ventas::Form_Load()
{
    // The date boxes start at today's date.
    fillChoices(cvend2, CargoVendedoresCombo3());
    // Both seller lists take the same choices.
    fillChoices(cvend, CargoVendedoresCombo3());
    fillChoices(crub, CargoRubros_REP());
    // With no categories the stock button is disabled, but the three dated reports still work.
    if (crub->count() == 0) {
        error_box::mostrar(kNoCategories);
        breq_stock->setEnabled(false);
    } else {
        crub->addItem(QStringLiteral("Todos"));
        crub->setCurrentIndex(crub->count() - 1);
    }
}

void Reporte_Ventas::b_requerir_Click()
{
    // A refused range ends the click here.
    const auto range = days(tfecha1, tfecha2, kDateMessage);
    if (!range)
        return;
    const auto [from, to] = *range;
    QString seller;
    const std::optional<qint64> id = chosenSeller(cvend, &seller);
    // The subtitle gives the range and, when one is chosen, the seller's name.
    print(QStringLiteral("Caja2.rpt"), qvn::salesDetailSql(from, to, id),
                              QStringLiteral("ReporteVentas.b_requerir_Click"),
                              qvn::reports::rangeSubtitle(from, to, seller));
}

void Reporte_Ventas::b_requerir2_Click()
{
    const auto range = days(tfecha3, tfecha4, kDateMessage);
    if (!range)
        return;
    const auto [from, to] = *range;
    QString canceller;
    const std::optional<qint64> id = chosenSeller(cvend2, &canceller);
    // These are the same steps as the sales report, using the second seller list and date pair.
    print(QStringLiteral("listado05.rpt"), qvn::cancellationsSql(from, to, id),
                              QStringLiteral("ReporteVentas.b_requerir2_Click"),
                              qvn::reports::rangeSubtitle(from, to, canceller));
}

void Reporte_Ventas::breq_stock_Click()
{
    const std::optional<qint64> category = qvn::reports::chosenId(crub);
    print(QStringLiteral("listado10.rpt"), qvn::idleStockSql(category),
                              QStringLiteral("ReporteVentas.breq_stock_Click"),
                              QStringLiteral("Rubro: ") + crub->currentText());
}

void Reporte_Ventas::b_req_cierre_final_Click()
{
    const auto range = days(tfecha5, tfecha6, kDateMessage);
    if (!range)
        return;
    const auto [from, to] = *range;
    // A failed refill has shown its one error and kept the previous rows.
    if (!qvn::shown(qvn::CalculoCierreFinal(from, to)))
        return;
    // This is shown only after a successful refill, just before the report opens.
    qvn::msgBox(QStringLiteral("El Reporte se ha calculado correctamente."), qvn::MsgButtons::Ok,
                qvn::MsgIcon::Information, QStringLiteral("OKA"));
    // finalCloseSql takes no dates: it reads the work table just refilled for from to to, so the
    // refill must come first or the previous range prints.
    print(QStringLiteral("listado06.rpt"), qvn::finalCloseSql(),
                              QStringLiteral("ReporteVentas.b_req_cierre_final_Click"),
                              qvn::reports::rangeSubtitle(from, to));
}
