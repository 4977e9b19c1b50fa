#include "reports/Totalizadoras_Grilla.h"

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

// The closes' rows with their seller and category; a deleted category reads
// "Sin Rubro" (as in the cash close) and a deleted seller by its number.
const QString kSelect = QStringLiteral(
    "SELECT Totalizadora_Cierre.totalizadora_id, Totalizadora_Cierre.vendedor_id, Totalizadora_Cierre.rubro_id, "
    "Totalizadora_Cierre.monto, Totalizadora_Cierre.fecha_cierre, Usuarios.Vendedor_Id, "
    "COALESCE(Usuarios.nomyape, 'Vendedor ' || Totalizadora_Cierre.vendedor_id) AS nomyape, Rubros.Rubro_id, "
    "COALESCE(Rubros.Descripcion, 'Sin Rubro') AS Descripcion "
    "FROM (Totalizadora_Cierre LEFT JOIN Usuarios ON Totalizadora_Cierre.vendedor_id = Usuarios.Vendedor_Id) "
    "LEFT JOIN Rubros ON Totalizadora_Cierre.rubro_id = Rubros.Rubro_id ");

}  // namespace

Totalizadoras_Grilla::Totalizadoras_Grilla(QWidget *parent)
    : QDialog(parent)
{
    setUpReportDialog(this, QStringLiteral("Totalizadoras_Grilla"), QStringLiteral("Consultas por Cierres de Caja"));

    auto *title = titleLabel(QStringLiteral("Label1"), QStringLiteral("INFORMES DE CIERRE DE CAJA"), this);
    tfecha1 = dateBox(QStringLiteral("tfecha1"), this);
    tfecha2 = dateBox(QStringLiteral("tfecha2"), this);
    cvend = pickList(QStringLiteral("cvend"), this);
    cvend->setMinimumWidth(220);

    auto *frame = new QGroupBox(QStringLiteral("Ordenado por:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    o1 = orderOption(QStringLiteral("o1"), QStringLiteral("Fecha"), frame);
    o2 = orderOption(QStringLiteral("o2"), QStringLiteral("Monto"), frame);
    o3 = orderOption(QStringLiteral("o3"), QStringLiteral("Rubro"), frame);
    auto *options = new QHBoxLayout(frame);
    for (QRadioButton *o : {o1, o2, o3})
        options->addWidget(o);
    options->addStretch(1);

    b_requerir = reportButton(QStringLiteral("b_requerir"), QStringLiteral("Requerir"), this);
    bPrint = reportButton(QStringLiteral("bPrint"), QStringLiteral("Imprimir"), this);
    boton_volver = reportButton(QStringLiteral("boton_volver"), QStringLiteral("Salir"), this);

    auto *caption = titleLabel(QStringLiteral("Label5"), QStringLiteral("REPORTE DE CIERRE DE CAJA"), this, 1.0);
    Grilla = new ReportGrid(QStringLiteral("Grilla"), this);
    Grilla->setColumns({
        {QStringLiteral("Descripcion"), QStringLiteral("Rubro"), Format::Text, 200, Align::Left},
        {QStringLiteral("nomyape"), QStringLiteral("Vendedor"), Format::Text, 220, Align::Left},
        {QStringLiteral("monto"), QStringLiteral("Total Facturado"), Format::Number, 120, Align::Right},
        {QStringLiteral("fecha_cierre"), QStringLiteral("Fecha de Cierre de Caja"), Format::DateTime, 180,
         Align::Left},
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

    Form_Load();
    centreOnMainWindow(this);
}

void Totalizadoras_Grilla::Form_Load()
{
    o1->setChecked(true);
    fillChoices(cvend, CargoVendedoresCombo2());
    tfecha1->setFocus();
}

std::optional<Query> Totalizadoras_Grilla::ArmoSQL(const QString &) const
{
    const auto from = dateOf(tfecha1);
    const auto to = dateOf(tfecha2);
    if (!from || !to) {
        qvn::reportError(QStringLiteral(
            "Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente."));
        return std::nullopt;
    }
    // Read from the options now; ties keep the order of the closes.
    QString orden = QStringLiteral(" fecha_cierre, Totalizadora_Cierre.totalizadora_id ");
    if (o2->isChecked())
        orden = QStringLiteral(" Totalizadora_Cierre.monto desc, Totalizadora_Cierre.totalizadora_id ");
    else if (o3->isChecked())
        orden = QStringLiteral(" Descripcion COLLATE NOCASE, fecha_cierre, Totalizadora_Cierre.totalizadora_id ");
    const DayRange range = dayRange(*from, *to);
    Query q;
    q.add(kSelect);
    q.add(QStringLiteral(" where fecha_cierre >= ? and fecha_cierre <= ? "), {range.first, range.last});
    if (const auto seller = chosenId(cvend))
        q.add(QStringLiteral("and Totalizadora_Cierre.vendedor_id = ? "), {*seller});
    q.add(QStringLiteral(" order by ") + orden);
    return q;
}

bool Totalizadoras_Grilla::ActualizoGrilla(const Query &sql)
{
    QString why;
    bool ok = false;
    {
        BusyCursor busy;
        ok = Grilla->refresh(sql, &why);
    }
    if (!ok)
        qvn::reportError(moduleError(QStringLiteral("ListadoProductos.ActualizoGrilla"), why));
    return ok;
}

bool Totalizadoras_Grilla::LlamoCrystal(const Query &sql)
{
    return printReport(reportFile, sql, QStringLiteral("ListadoProductos.LlamoCrystal"),
                       rangeSubtitle(*dateOf(tfecha1), *dateOf(tfecha2), cvend->currentText()));
}

void Totalizadoras_Grilla::b_requerir_Click()
{
    if (const auto sql = ArmoSQL(QStringLiteral("ADODC")))
        ActualizoGrilla(*sql);
}

void Totalizadoras_Grilla::bPrint_Click()
{
    if (const auto sql = ArmoSQL(QStringLiteral("CRY")))
        LlamoCrystal(*sql);
}
