/*
 * Runs the invoice window. The constructor builds the layout and grid once. A search by number
 * loads a stored ticket through LeoFactura into the grid, the buyer boxes and m_boleta. F2 or its
 * button stores the buyer's data with GuardoFactura and previews the report. m_boleta is the state
 * shared between search and print: it is set only after a ticket loads, ReIniCio empties it, and
 * the print takes the sale id from it rather than from the number box. Keys are handled by
 * eventFilter on a few of the widgets, not by shortcuts on the dialog.
 */
#include "sale/pago2_factura.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "db/errors.h"
#include "data/money.h"
#include "widgets/boletas.h"
#include "widgets/factura.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "reports/report_window.h"

using namespace qvn::reports;

namespace {

// Builds the regional date followed by a 24-hour time with seconds. It is used both for the
// opening moment and for a stored sale's moment, so the date box has the same form either way.
QString fechaHora(const QDateTime &moment)
{
    return qvn::dateText(moment.date()) + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

// Creates a line edit named from a Latin-1 literal; the parent widget owns it through Qt's
// parent-child ownership.
QLineEdit *box(const char *name, QWidget *parent)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

pago2_factura::pago2_factura(QWidget *parent)
    : QDialog(parent)
{
    setUpReportDialog(this, QStringLiteral("pago2_factura"), QStringLiteral("Impresion de Ticket"));
    buildLayout();
    // Form_Load fills the grid, date box and tax list that buildLayout has just created, so it
    // must run after buildLayout.
    Form_Load();
    centreOnMainWindow(this);
}

void pago2_factura::buildLayout()
{
    t_nro = box("t_nro", this);
    t_nro->setMaximumWidth(140);
    bbusca = reportButton(QStringLiteral("bbusca"), QStringLiteral("Buscar"), this);
    fecha = box("fecha", this);
    // The date is shown, never typed: it is read-only and out of the focus chain, and Form_Load or
    // a loaded ticket fills it.
    fecha->setReadOnly(true);
    fecha->setFocusPolicy(Qt::NoFocus);
    fecha->setMinimumWidth(170);

    auto *notice = reportLabel(QStringLiteral("Label10"),
                               QStringLiteral("Al realizar cualquier tipo de Impresion la boleta quedara guardada  "
                                              "con los datos del comprador."),
                               this);
    notice->setWordWrap(true);
    t_razon_social = box("t_razon_social", this);
    t_domicilio = box("t_domicilio", this);
    c_iva = pickList(QStringLiteral("c_iva"), this);
    t_cuit = box("t_cuit", this);

    Grilla = new qvn::FlexGrid(6, this);
    Grilla->setObjectName(QStringLiteral("Grilla"));
    Grilla->setFocusPolicy(Qt::NoFocus);
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->setMinimumHeight(200);

    ttotal_sd = reportLabel(QStringLiteral("ttotal_sd"), QString(), this);
    ttotal = reportLabel(QStringLiteral("ttotal"), QString(), this);
    QFont bold = ttotal->font();
    bold.setBold(true);
    ttotal->setFont(bold);
    ttotal_sd->setFont(bold);

    b_pantalla = reportButton(QStringLiteral("b_pantalla"), QStringLiteral("Pantalla (F2)"), this);
    b_pantalla->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b_pantalla->setToolTip(QStringLiteral("Cerrar la venta en pantalla"));
    // Click focus only, and it is left out of the setTabOrder chain, so Tab never lands on it; it
    // is reached by mouse or F2.
    b_pantalla->setFocusPolicy(Qt::ClickFocus);
    boton_volver = reportButton(QStringLiteral("boton_volver"), QStringLiteral("Salir"), this);

    auto *search = new QHBoxLayout;
    search->addWidget(reportLabel(QStringLiteral("Label12"), QStringLiteral("Venta Nro: "), this));
    search->addWidget(t_nro);
    search->addWidget(bbusca);
    search->addSpacing(24);
    search->addWidget(reportLabel(QStringLiteral("Label3"), QStringLiteral("Fecha:"), this));
    search->addWidget(fecha);
    search->addStretch(1);

    auto *buyer = new QGridLayout;
    buyer->addWidget(reportLabel(QStringLiteral("Label2"), QStringLiteral("Razon Social"), this), 0, 0);
    buyer->addWidget(t_razon_social, 0, 1, 1, 3);
    buyer->addWidget(reportLabel(QStringLiteral("Label4"), QStringLiteral("Domicilio"), this), 1, 0);
    buyer->addWidget(t_domicilio, 1, 1, 1, 3);
    buyer->addWidget(reportLabel(QStringLiteral("Label5"), QStringLiteral("I.V.A"), this), 2, 0);
    buyer->addWidget(c_iva, 2, 1);
    buyer->addWidget(reportLabel(QStringLiteral("Label7"), QStringLiteral("CUIT:"), this), 2, 2, Qt::AlignRight);
    buyer->addWidget(t_cuit, 2, 3);
    buyer->setColumnStretch(1, 1);
    buyer->setColumnStretch(3, 1);

    auto *totals = new QGridLayout;
    totals->addWidget(reportLabel(QStringLiteral("Label18"), QStringLiteral("Total a Pagar Sin Descuento"), this), 0, 0);
    totals->addWidget(reportLabel(QStringLiteral("Label16"), QStringLiteral("$"), this), 0, 1);
    totals->addWidget(ttotal_sd, 0, 2, Qt::AlignRight);
    totals->addWidget(reportLabel(QStringLiteral("Label6"), QStringLiteral("Total a Pagar con Descuento"), this), 1, 0);
    totals->addWidget(reportLabel(QStringLiteral("Label1"), QStringLiteral("$"), this), 1, 1);
    totals->addWidget(ttotal, 1, 2, Qt::AlignRight);
    totals->setColumnMinimumWidth(2, 90);

    auto *buttons = new QHBoxLayout;
    buttons->addLayout(totals);
    buttons->addStretch(1);
    buttons->addWidget(b_pantalla);
    buttons->addWidget(boton_volver);

    auto *layout = new QVBoxLayout(this);
    // A fixed size constraint holds the dialog at its layout's size hint, so the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(search);
    layout->addWidget(notice);
    layout->addWidget(titleLabel(QStringLiteral("Label9"), QStringLiteral("DATOS DEL COMPRADOR"), this, 1.0));
    layout->addLayout(buyer);
    layout->addWidget(titleLabel(QStringLiteral("Label8"), QStringLiteral("DETALLE DE VENTA"), this, 1.0));
    layout->addWidget(Grilla);
    layout->addLayout(buttons);

    setTabOrder(t_nro, bbusca);
    setTabOrder(bbusca, t_razon_social);
    setTabOrder(t_razon_social, t_domicilio);
    setTabOrder(t_domicilio, c_iva);
    setTabOrder(c_iva, t_cuit);
    setTabOrder(t_cuit, boton_volver);

    // Only these four widgets are filtered, so F2 and Enter are caught only while one of them has
    // focus. With focus in the tax list or the CUIT box, F2 is not turned into a print.
    for (QWidget *w : {static_cast<QWidget *>(t_nro), static_cast<QWidget *>(t_razon_social),
                       static_cast<QWidget *>(t_domicilio), static_cast<QWidget *>(b_pantalla)})
        w->installEventFilter(this);
    connect(bbusca, &QPushButton::clicked, this, [this] { bbusca_Click(); });
    connect(b_pantalla, &QPushButton::clicked, this, [this] { b_pantalla_Click(); });
    // Salir rejects the dialog; nothing is stored.
    connect(boton_volver, &QPushButton::clicked, this, &QDialog::reject);
}

void pago2_factura::FormatoGrilla()
{
    // A whole 13-digit code fits in the first column, a long description in the second.
    const int widths[] = {1900, 5400, 600, 900, 600, 900};
    for (int c = 0; c < 6; ++c)
        Grilla->setColWidthTwips(c, widths[c]);
    // The minimum width is taken from the widths just set, so a narrow layout cannot squeeze the
    // grid below them.
    Grilla->setMinimumWidth(Grilla->columnsWidth());
}

void pago2_factura::EncabezadoGrilla()
{
    const char *headings[] = {"COD", "DESCRIPCION", "CANT.", "PRE. U.", "DESC.", "TOTAL"};
    for (int c = 0; c < 6; ++c)
        Grilla->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
}

void pago2_factura::Form_Load()
{
    FormatoGrilla();
    EncabezadoGrilla();
    // Heading row plus one empty line, the same shape MetoFactura starts from.
    Grilla->setRows(2);
    fecha->setText(fechaHora(QDateTime::currentDateTime()));
    // When the tax classes cannot be read the list stays empty with nothing selected, and the
    // window still opens.
    if (const auto tipos = LeoTiposImp()) {
        c_iva->addItems(*tipos);
        c_iva->setCurrentText(QString::fromLatin1(kTipoImpInicial));
    }
    t_nro->setFocus();
}

void pago2_factura::ReIniCio()
{
    t_cuit->clear();
    t_domicilio->clear();
    t_nro->clear();
    t_razon_social->clear();
    fecha->clear();
    c_iva->setCurrentText(QString::fromLatin1(kTipoImpInicial));
    ttotal_sd->clear();
    ttotal->clear();
    // Back to the heading row alone. Because m_boleta is reset too, the print refuses until a new
    // search succeeds.
    Grilla->setRows(1);
    m_boleta.reset();
}

void pago2_factura::MetoFactura(const FacturaBoleta &f)
{
    // Clearing first means a field the stored ticket lacks shows empty, or the initial tax class,
    // and never the previous ticket's value.
    ReIniCio();
    Grilla->setRows(2);
    if (f.cuit)
        t_cuit->setText(*f.cuit);
    if (f.domicilio)
        t_domicilio->setText(*f.domicilio);
    if (f.razon_social)
        t_razon_social->setText(*f.razon_social);
    if (f.tipo_imp)
        c_iva->setCurrentText(*f.tipo_imp);
    const QDateTime sold = qvn::parseDbDateTime(f.fecha_venta);
    // A stored date the parser rejects is shown as it was stored rather than left blank.
    fecha->setText(sold.isValid() ? fechaHora(sold) : f.fecha_venta);
    t_nro->setText(QString::number(f.venta_id));
    // Row 0 holds the headings. Each pass fills row r and then adds a row, so one empty row is
    // always left at the end: with 3 lines the grid grows from 2 to 5 rows, lines in rows 1 to 3
    // and row 4 empty.
    int r = 1;
    for (const FacturaBoleta::Linea &l : f.lineas) {
        Grilla->setTextMatrix(r, 0, QString::number(l.producto_id));
        Grilla->setTextMatrix(r, 1, l.descripcion);
        Grilla->setTextMatrix(r, 2, qvn::numberText(l.cantidad));
        // Amounts to the cent; the totals below are their sums.
        Grilla->setTextMatrix(r, 3, l.precio_momento.text());
        Grilla->setTextMatrix(r, 4, l.desc_momento.text());
        Grilla->setTextMatrix(r, 5, l.monto.text());
        Grilla->setRows(Grilla->rows() + 1);
        ++r;
    }
    // These are the stored ticket's totals, shown as they are and not summed from the grid.
    ttotal->setText(f.total.text());
    ttotal_sd->setText(f.total_sd.text());
    // Set last, once every widget shows the ticket; the print takes the sale id and the lines from
    // here.
    m_boleta = f;
}

void pago2_factura::bbusca_Click()
{
    const auto numero = NumeroBoleta(t_nro->text());
    // On a number that does not parse nothing is cleared, so a ticket loaded earlier stays loaded
    // and printable.
    if (!numero) {
        qvn::reportError(QStringLiteral("Ingrese un numero de boleta valido. Vuelva a Intentar"));
        t_nro->setFocus();
        return;
    }
    const auto f = LeoFactura(*numero);
    if (!f)
        return;   // told by the look-up; the window stays as it was
    MetoFactura(*f);
    // Focus goes to the buyer's name, the first box the print insists on.
    t_razon_social->setFocus();
}

void pago2_factura::b_pantalla_Click()
{
    // The checks run in order: a loaded ticket with lines, the name's length, then the tax class.
    // Each failure shows its message and returns before anything is stored.
    if (!m_boleta || m_boleta->lineas.isEmpty()) {
        qvn::reportError(QStringLiteral(
            "Seleccione una Boleta para imprimir luego llene los datos del cliente e intente imprimir."));
        return;
    }
    // The length is counted after trimming, so a name of two letters padded with spaces is
    // refused. Address and CUIT may be empty.
    if (t_razon_social->text().trimmed().size() < 3) {
        qvn::reportError(QStringLiteral("Debera ingresar un Nombre o Razon Social, no menor a 3 caracteres para poder "
                                        "generar la Factura. Intente nuevamente"));
        return;
    }
    // The lookup fails in two ways. It can carry a failure text when the lookup itself failed, or
    // hold no id when it ran but found none for the selected text. Either one stops the print.
    const auto tipo = Busco_tipo_imp_id(c_iva->currentText());
    if (!tipo) {
        qvn::reportError(tipo.failure);
        return;
    }
    if (!*tipo) {
        qvn::reportError(QStringLiteral("Ingrese un numero de boleta valido. Vuelva a Intentar"));
        return;
    }
    DatosComprador comprador;
    comprador.razon_social = t_razon_social->text();
    comprador.domicilio = t_domicilio->text();
    comprador.cuit = t_cuit->text();
    comprador.tipo_imp = **tipo;
    // When storing fails nothing is previewed, and the boxes keep their text so the user can try
    // again.
    if (!GuardoFactura(m_boleta->venta_id, comprador))
        return;
    qvn::msgBox(QStringLiteral("Se accedera a la Previsualizacion de la factura"), qvn::MsgButtons::Ok,
                qvn::MsgIcon::Information, QStringLiteral("VISTA PRELIMINAR"));
    // The preview's result is not checked. The ticket stays loaded afterwards, so it can be
    // printed again.
    LlamoCrystal();
}

bool pago2_factura::LlamoCrystal()
{
    // The file comes from the public reportFile member, so a caller can point it at another report
    // before printing; the query passed is a default-constructed Query.
    return printReport(reportFile, Query(), QStringLiteral("ListadoProductos.LlamoCrystal"));
}

bool pago2_factura::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key, so the focused widget never receives it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F2) {
            b_pantalla_Click();
            return true;
        }
        // Enter searches only from the number box; in the other filtered widgets it passes on.
        if (watched == t_nro && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            bbusca_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
