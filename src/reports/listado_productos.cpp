/*
 * Runs the product list window as a single MDI child: open either reuses the live window or builds
 * a new one, and building it fills the filters and loads the grid. Each sort option gives sortBy
 * an order text and a field position, and ArmoSQL builds the statement from orden, m_keyField, the
 * category chooser and the direction. The same statement serves both the grid and listado01.rpt.
 * After each successful grid load, ltotal shows the number of rows.
 */
#include "reports/listado_productos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/Funciones_usuarios.h"
#include "data/deleted_names.h"
#include "db/errors.h"
#include "data/report_statements.h"
#include "platform/option_choice.h"
#include "reports/report_grid.h"
#include "reports/report_window.h"
#include "widgets/choices.h"

using namespace qvn::reports;

// Holds the open window; the QPointer clears itself when the window is deleted on close, so the
// next open builds a new one.
QPointer<listado_productos> listado_productos::s_instance;

namespace {

// Every product; one whose category was deleted is listed under "Sin Rubro".
QString categoryName()
{
    return qvn::categoryNameSql(QStringLiteral("Rubros.Descripcion"));
}
QString selectText()
{
    // Field order matters: the sort positions and listado01's columns refer to positions 0 to 6,
    // with the category name as RD at 6.
    return QStringLiteral("SELECT Productos.Producto_id, Productos.Descripcion, Productos.Precio, Productos.Rubro_id, "
                          "Productos.Cant, Rubros.Rubro_id, %1 as RD FROM Productos LEFT JOIN Rubros ON "
                          "Rubros.Rubro_id = Productos.Rubro_id ")
        .arg(categoryName());
}

// By the category's name as listed ("Sin Rubro" among the others), case
// ignored, then by the product.
QString categoryOrder()
{
    // The leading and trailing spaces keep this text apart from "Order by " before it and from the
    // direction appended after it.
    return QLatin1Char(' ') + qvn::categoryOrderSql(QStringLiteral("Rubros.Descripcion")) + QStringLiteral(",Productos.descripcion ");
}

}  // namespace

listado_productos *listado_productos::instance()
{
    return s_instance.data();
}

listado_productos *listado_productos::open(QMdiArea *area)
{
    // Only one list exists; a second open shows and activates the existing window instead of
    // building another.
    if (!s_instance) {
        auto *window = new listado_productos;
        // Without an area the subwindow is shown on its own, still maximized.
        if (area)
            area->addSubWindow(window);
        window->showMaximized();
    } else {
        s_instance->show();
        if (QMdiArea *a = s_instance->mdiArea())
            a->setActiveSubWindow(s_instance);
    }
    // The constructor has already stored the new window in s_instance, so both paths return the
    // live window.
    return s_instance;
}

listado_productos::listado_productos(QWidget *parent)
    : QMdiSubWindow(parent)
    , ReportFrame(nullptr)
{
    reportFile = QStringLiteral("listado01.rpt");
    s_instance = this;
    // Closing deletes the window, which empties s_instance.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("listado_productos"));
    setWindowTitle(QStringLiteral("Listado de Productos"));
    // The layout must exist before Form_Load, which fills the choosers and makes the first
    // request.
    buildLayout();
    Form_Load();
}

listado_productos::~listado_productos() = default;

void listado_productos::buildLayout()
{
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("listado_productos_body"));
    setHost(body);

    cRubro = chooser(QStringLiteral("cRubro"));
    cRubro->setMinimumWidth(220);
    c_orden = chooser(QStringLiteral("c_orden"));

    auto *frame = new QGroupBox(QStringLiteral("Orden del Listado"), body);
    frame->setObjectName(QStringLiteral("Frame1"));
    Option1 = option(QStringLiteral("Option1"), QStringLiteral("Orden por Producto"), frame);
    Option2 = option(QStringLiteral("Option2"), QStringLiteral("Orden por Rubro"), frame);
    Option3 = option(QStringLiteral("Option3"), QStringLiteral("Orden por Codigo"), frame);
    Option4 = option(QStringLiteral("Option4"), QStringLiteral("Orden por Stock"), frame);
    auto *options = new QGridLayout(frame);
    options->addWidget(Option1, 0, 0);
    options->addWidget(Option2, 0, 1);
    options->addWidget(Option3, 1, 0);
    options->addWidget(Option4, 1, 1);

    b_ejecutar = runButton(QStringLiteral("b_ejecutar"), QStringLiteral("Requerir"));
    bImpresione = runButton(QStringLiteral("bImpresione"), QStringLiteral("Imprimir"));
    b_salir = runButton(QStringLiteral("b_salir"), QStringLiteral("Salir"));

    auto *caption = title(QStringLiteral("Label3"), QStringLiteral("Listado de Productos en Base de Datos"), 1.0);
    DataGrid1 = grid(QStringLiteral("DataGrid1"), {
        {QStringLiteral("Producto_id"), QStringLiteral("Codigo del Producto"), Format::Text, 150, Align::Left},
        {QStringLiteral("Descripcion"), QStringLiteral("Descripcion"), Format::Text, 340, Align::Left},
        {QStringLiteral("Precio"), QStringLiteral("Precio"), Format::Amount, 100, Align::Right},
        {QStringLiteral("Cant"), QStringLiteral("Stock"), Format::Number, 90, Align::Right},
        {QStringLiteral("RD"), QStringLiteral("Rubro"), Format::Text, 200, Align::Left},
    });

    auto *totalCaption = new QLabel(QStringLiteral("Total de Productos: "), body);
    totalCaption->setObjectName(QStringLiteral("Label4"));
    ltotal = new QLabel(body);
    ltotal->setObjectName(QStringLiteral("ltotal"));
    ltotal->setFont(caption->font());

    auto *filters = new QHBoxLayout;
    auto *rubroLabel = new QLabel(QStringLiteral("Rubro: "), body);
    rubroLabel->setBuddy(cRubro);
    auto *ordenLabel = new QLabel(QStringLiteral("Orden:"), body);
    ordenLabel->setBuddy(c_orden);
    filters->addWidget(rubroLabel);
    filters->addWidget(cRubro);
    filters->addSpacing(16);
    filters->addWidget(ordenLabel);
    filters->addWidget(c_orden);
    filters->addStretch(1);

    auto *left = new QVBoxLayout;
    left->addLayout(filters);
    left->addWidget(frame);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b_ejecutar);
    buttons->addWidget(bImpresione);
    buttons->addWidget(b_salir);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(totalCaption);
    bottom->addWidget(ltotal);
    bottom->addStretch(1);

    auto *layout = new QVBoxLayout(body);
    layout->addLayout(top);
    layout->addWidget(caption);
    layout->addWidget(DataGrid1, 1);
    layout->addLayout(bottom);
    setWidget(body);

    setRunTargets(DataGrid1, QStringLiteral("ListadoProductos.b_ejecutar_Click"));
    connectRunButtons(b_ejecutar, bImpresione, b_salir);
    // Each option's number is the field position of its sort column: 1 is the description, 0 the
    // code and 4 the stock.
    qvn::onChosen(Option1, this, [this] { sortBy(QStringLiteral(" Productos.descripcion "), 1); });
    // By the category's name as listed ("Sin Rubro" among the others), read
    // by position: the key read compares the name as it is, not case-blind
    // as the order sorts it.
    qvn::onChosen(Option2, this, [this] { sortBy(categoryOrder(), -1); });
    qvn::onChosen(Option3, this, [this] { sortBy(QStringLiteral(" Productos.producto_id "), 0); });
    qvn::onChosen(Option4, this, [this] { sortBy(QStringLiteral(" Productos.cant "), 4); });
}

void listado_productos::Form_Load()
{
    // The default order is set directly, not through Option1's handler.
    sortBy(QStringLiteral(" Productos.descripcion "), 1);
    Option1->setChecked(true);
    fillChoices(cRubro, CargoRubros_List_Prod());
    c_orden->addItems({QStringLiteral("Asc"), QStringLiteral("Desc")});
    // Index 0 is Asc; ArmoSQL reads index 1 as descending.
    c_orden->setCurrentIndex(0);
    // Every product, counted, before any button is pressed.
    requestRows();
}

std::optional<Query> listado_productos::ArmoSQL(const QString &) const
{
    Query q;
    q.add(selectText());
    // With no category chosen there is no WHERE clause and every product is listed; a chosen id is
    // bound as a parameter.
    if (const auto category = chosenId(cRubro))
        q.add(QStringLiteral(" Where Rubros.Rubro_id = ? "), {*category});
    else
        q.add(QStringLiteral(" "));
    // Only the fixed texts of the options and of the two directions go into the statement.
    const bool descending = c_orden->currentIndex() == 1;
    // Sorting by code already gives a total order, so only the other keys get the code added as a
    // tie-breaker.
    const bool byCode = m_keyField == 0;
    // Products that tie keep their code order.
    q.add(QStringLiteral(" Order by ") + orden + (descending ? QStringLiteral("Desc") : QStringLiteral("Asc"))
          + (byCode ? QString() : QStringLiteral(", Productos.producto_id")));
    // The same order by the fields read, for a grid read by key.
    if (byCode)
        q.orderedBy({{0, descending}});
    else if (m_keyField > 0)
        q.orderedBy({{m_keyField, descending}, {0}});
    return q;
}

bool listado_productos::ActualizoGrilla(const Query &sql)
{
    // Only a successful load updates the count; after a failure ltotal keeps the previous number.
    if (!ReportFrame::ActualizoGrilla(sql))
        return false;
    ltotal->setText(QString::number(DataGrid1->rowCount()));
    return true;
}

std::optional<Query> listado_productos::statement(Para para)
{
    // Both requests build the same statement, since ArmoSQL ignores its text argument.
    return ArmoSQL(para == Para::Grilla ? QStringLiteral("ADODC") : QStringLiteral("CRY"));
}

QString listado_productos::subtitle() const
{
    // Uses the text on display in cRubro, the same chooser whose id filters the statement.
    return QStringLiteral("Rubro: ") + cRubro->currentText();
}
