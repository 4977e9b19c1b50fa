#include "reports/ListadoVentas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/Funciones_usuarios.h"
#include "data/errors.h"
#include "reports/report_grid.h"
#include "reports/report_window.h"
#include "shell/choices.h"

using namespace qvn::reports;

namespace {

// One half of the list: the same columns from the open or the archived
// headers. Only these two fixed table names are ever put into the text.
Query half(const QString &table, const DayRange &range, std::optional<qint64> seller)
{
    Query q;
    q.add(QStringLiteral("Select venta_id, fecha_venta, total_factura, total_costo, nomyape from %1 INNER JOIN "
                         "usuarios on %1.vendedor_id = usuarios.vendedor_id ")
              .arg(table));
    q.add(QStringLiteral(" where fecha_venta >= ? and fecha_venta <= ? "), {range.first, range.last});
    if (seller)
        q.add(QStringLiteral("and %1.vendedor_id = ? ").arg(table), {*seller});
    return q;
}

}  // namespace

ListadoVentas::ListadoVentas(QWidget *parent)
    : QDialog(parent)
{
    setUpReportDialog(this, QStringLiteral("ListadoVentas"), QStringLiteral("QVN. - Listado de Ventas. "));

    auto *title = titleLabel(QStringLiteral("Label1"), QStringLiteral("LISTADO DE VENTAS"), this);
    tfecha1 = dateBox(QStringLiteral("tfecha1"), this);
    tfecha2 = dateBox(QStringLiteral("tfecha2"), this);
    cvend = pickList(QStringLiteral("cvend"), this);
    cvend->setMinimumWidth(220);
    cord = pickList(QStringLiteral("cord"), this);

    auto *frame = new QGroupBox(QStringLiteral("Ordenado por:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    o1 = orderOption(QStringLiteral("o1"), QStringLiteral("Fecha"), frame);
    o2 = orderOption(QStringLiteral("o2"), QStringLiteral("Monto"), frame);
    o3 = orderOption(QStringLiteral("o3"), QStringLiteral("Vendedor"), frame);
    o4 = orderOption(QStringLiteral("o4"), QStringLiteral("Venta Nro"), frame);
    auto *options = new QHBoxLayout(frame);
    for (QRadioButton *o : {o1, o2, o3, o4})
        options->addWidget(o);
    options->addSpacing(12);
    options->addWidget(reportLabel(QStringLiteral("Label6"), QStringLiteral("Orden:"), frame));
    options->addWidget(cord);

    b_requerir = reportButton(QStringLiteral("b_requerir"), QStringLiteral("Requerir"), this);
    bPrint = reportButton(QStringLiteral("bPrint"), QStringLiteral("Imprimir"), this);
    boton_volver = reportButton(QStringLiteral("boton_volver"), QStringLiteral("Salir"), this);

    auto *caption = titleLabel(QStringLiteral("Label5"), QStringLiteral("Listado de Ventas Realizadas"), this, 1.0);
    Grilla = new ReportGrid(QStringLiteral("Grilla"), this);
    Grilla->setColumns({
        {QStringLiteral("venta_id"), QStringLiteral("Venta Nro"), Format::Integer, 90, Align::Right},
        {QStringLiteral("fecha_venta"), QStringLiteral("Fecha Venta"), Format::DateTime, 160, Align::Left},
        {QStringLiteral("total_factura"), QStringLiteral("Total Facturado"), Format::Number, 120, Align::Right},
        {QStringLiteral("total_costo"), QStringLiteral("$ Costos"), Format::Number, 110, Align::Right},
        {QStringLiteral("nomyape"), QStringLiteral("Vendedor"), Format::Text, 220, Align::Left},
    });
    Grilla->setMinimumSize(760, 340);

    auto *filters = new QGridLayout;
    filters->addWidget(reportLabel(QStringLiteral("Label2"), QStringLiteral("Fecha Desde:"), this), 0, 0);
    filters->addWidget(tfecha1, 0, 1);
    filters->addWidget(reportLabel(QStringLiteral("Label3"), QStringLiteral("Fecha Hasta:"), this), 0, 2);
    filters->addWidget(tfecha2, 0, 3);
    filters->addWidget(reportLabel(QStringLiteral("Label4"), QStringLiteral("Vendedor:"), this), 1, 0);
    filters->addWidget(cvend, 1, 1, 1, 3);
    filters->setColumnStretch(4, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(filters);
    left->addWidget(frame);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b_requerir);
    buttons->addWidget(bPrint);
    buttons->addWidget(boton_volver);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addLayout(top);
    layout->addWidget(caption);
    layout->addWidget(Grilla);

    connect(b_requerir, &QPushButton::clicked, this, [this] { b_requerir_Click(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { bPrint_Click(); });
    connect(boton_volver, &QPushButton::clicked, this, &QDialog::reject);
    connect(o1, &QRadioButton::clicked, this, [this] { orden = QStringLiteral(" fecha_venta "); });
    connect(o2, &QRadioButton::clicked, this, [this] { orden = QStringLiteral(" total_factura "); });
    connect(o3, &QRadioButton::clicked, this, [this] { orden = QStringLiteral(" nomyape "); });
    connect(o4, &QRadioButton::clicked, this, [this] { orden = QStringLiteral(" venta_id "); });

    Form_Load();
    centreOnMainWindow(this);
}

void ListadoVentas::Form_Load()
{
    fillChoices(cvend, CargoVendedoresCombo5());
    // Date order is the order in force when the window opens, and shown so.
    orden = QStringLiteral(" fecha_venta ");
    o1->setChecked(true);
    cord->addItems({QStringLiteral("Asc"), QStringLiteral("Desc")});
    cord->setCurrentIndex(0);
    tfecha1->setFocus();
}

std::optional<Query> ListadoVentas::ArmoSQL(const QString &) const
{
    const auto from = dateOf(tfecha1);
    const auto to = dateOf(tfecha2);
    if (!from || !to) {
        qvn::reportError(QStringLiteral("Debe seleccionar una fecha valida. Reintente nuevamente"));
        return std::nullopt;
    }
    const DayRange range = dayRange(*from, *to);
    const std::optional<qint64> seller = chosenId(cvend);
    const Query archived = half(QStringLiteral("ventas_historico"), range, seller);
    const Query open = half(QStringLiteral("ventas"), range, seller);
    Query q;
    q.add(archived.sql, archived.values);
    q.add(QStringLiteral(" UNION "));
    q.add(open.sql, open.values);
    // The fixed column of the option and a fixed direction; ties by ticket number.
    q.add(QStringLiteral(" Order by ") + orden + (cord->currentIndex() == 1 ? QStringLiteral("Desc")
                                                                           : QStringLiteral("Asc"))
          + (orden == QLatin1String(" venta_id ") ? QString() : QStringLiteral(", venta_id")));
    return q;
}

bool ListadoVentas::ActualizoGrilla(const Query &sql)
{
    QString why;
    bool ok = false;
    {
        BusyCursor busy;
        ok = Grilla->refresh(sql, &why);
    }
    if (!ok)
        qvn::reportError(moduleError(QStringLiteral("ListadoProductos.b_ejecutar_Click"), why));
    return ok;
}

QString ListadoVentas::subtitle() const
{
    return rangeSubtitle(*dateOf(tfecha1), *dateOf(tfecha2), cvend->currentText());
}

bool ListadoVentas::LlamoCrystal(const Query &sql)
{
    return printReport(reportFile, sql, QStringLiteral("ListadoProductos.LlamoCrystal"), subtitle());
}

void ListadoVentas::b_requerir_Click()
{
    if (const auto sql = ArmoSQL(QStringLiteral("ADODC")))
        ActualizoGrilla(*sql);
}

void ListadoVentas::bPrint_Click()
{
    if (const auto sql = ArmoSQL(QStringLiteral("CRY")))
        LlamoCrystal(*sql);
}
