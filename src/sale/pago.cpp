/*
 * The dialog shown after a sale is stored: it shows the ticket and optionally prints it.
 * cargarVenta totals the given lines and calls Form_Load for captions, visibility and the ticket
 * number. It then fills the grid and builds the text pieces (encabezado, nro_ticket, paImprimir,
 * totals, adjustments) that textoTicket and imprimoPapel assemble. onLastTicket has to be set
 * before cargarVenta, since Form_Load calls it. Closing by any path goes through done, which runs
 * cerrarVenta. cerrarVenta fires onSaleClosed at most once even if also called directly.
 */
#include "sale/pago.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "db/errors.h"
#include "data/session.h"
#include "data/venta.h"
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/regional.h"

namespace {

// Line break used inside the ticket text and between printed blocks.
const QString kCrLf = QStringLiteral("\r\n");

// The regional date followed by a 24-hour time with seconds.
QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return qvn::dateText(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
}

QLabel *label(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Prefixes the failure with the procedure's name through the shared sales error text.
QString errorText(const char *procedure, const QString &description)
{
    return qvn::ventasErrorText(QString::fromLatin1(procedure), description);
}

}  // namespace

pago::pago(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("pago"));
    setWindowTitle(QStringLiteral("Impresion de Ticket"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    bvolver = new QPushButton(this);
    bvolver->setObjectName(QStringLiteral("bvolver"));
    bvolver->setToolTip(QStringLiteral("Cerrar la venta en pantalla"));
    // Default and auto-default, so Enter presses it, as its caption says.
    bvolver->setAutoDefault(true);
    bvolver->setDefault(true);
    connect(bvolver, &QPushButton::clicked, this, &pago::bvolver_Click);

    imprimir = new QPushButton(this);
    imprimir->setObjectName(QStringLiteral("imprimir"));
    imprimir->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Not auto-default and only focused by a click, so Enter never prints. F1 reaches it through
    // keyPressEvent.
    imprimir->setFocusPolicy(Qt::ClickFocus);
    imprimir->setAutoDefault(false);
    connect(imprimir, &QPushButton::clicked, this, &pago::ImprimoTicket);

    Label12 = label("Label12", this);
    venta = label("venta", this);
    Label3 = label("Label3", this);
    fecha = new QLineEdit(this);
    fecha->setObjectName(QStringLiteral("fecha"));
    fecha->setEnabled(false);
    Label4 = label("Label4", this);
    label_user = label("label_user", this);
    Label5 = label("Label5", this);
    Label7 = label("Label7", this);
    Label8 = label("Label8", this);
    // Six columns; two rows until cargarVenta sets one header row plus one row per line.
    grilla = new qvn::FlexGrid(6, this);
    grilla->setObjectName(QStringLiteral("grilla"));
    grilla->setRows(2);
    Label18 = label("Label18", this);
    ttotal_sd = label("ttotal_sd", this);
    Label6 = label("Label6", this);
    Label1 = label("Label1", this);
    Label1->setText(QStringLiteral("$"));
    ttotal = label("ttotal", this);

    QFont heading = Label5->font();
    heading.setBold(true);
    // The heading is 1.3 times the default size and the totals 1.6 times, all bold.
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label5->setFont(heading);
    QFont big = ttotal_sd->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    ttotal_sd->setFont(big);
    ttotal->setFont(big);

    auto *top = new QGridLayout;
    top->addWidget(Label12, 0, 0);
    top->addWidget(venta, 0, 1);
    top->addWidget(Label3, 1, 0);
    top->addWidget(fecha, 1, 1);
    top->addWidget(Label4, 2, 0);
    top->addWidget(label_user, 2, 1);
    top->addWidget(Label5, 0, 2, Qt::AlignRight);
    top->addWidget(Label7, 1, 2, Qt::AlignRight);
    top->setColumnStretch(1, 1);

    auto *totals = new QGridLayout;
    totals->addWidget(Label18, 0, 0);
    totals->addWidget(ttotal_sd, 0, 2);
    totals->addWidget(Label6, 1, 0);
    totals->addWidget(Label1, 1, 1);
    totals->addWidget(ttotal, 1, 2);
    totals->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bvolver);
    buttons->addWidget(imprimir);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Label8);
    layout->addWidget(grilla, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    // A fixed window, sized to its contents: the grid shows its columns whole.
    grilla->setMinimumSize(720, 260);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(bvolver, imprimir);
    // Focus starts on the close button, so a plain Enter closes the sale.
    bvolver->setFocus();
}

void pago::idioma()
{
    // lang 1 selects Spanish captions; any other value selects English.
    if (qvn::session().lang == 1) {
        Label12->setText(QStringLiteral("Venta Nro: "));
        Label3->setText(QStringLiteral("Fecha: "));
        Label4->setText(QStringLiteral("Operador: "));
        Label5->setText(QStringLiteral("Impresion de Ticket"));
        Label7->setText(QStringLiteral("No Valido como Factura"));
        Label8->setText(QStringLiteral("DETALLE DE VENTA"));
        Label18->setText(QStringLiteral("Total a Pagar Sin Descuento"));
        Label6->setText(QStringLiteral("Total a Pagar Con Descuento"));
        bvolver->setText(QStringLiteral("Cerrar Venta (Enter)"));
        imprimir->setText(QStringLiteral("Imprimir (F1)"));
    } else {
        Label12->setText(QStringLiteral("Ticket Number: "));
        Label3->setText(QStringLiteral("Date: "));
        Label4->setText(QStringLiteral("Operator: "));
        Label5->setText(QStringLiteral("Impression of Ticket"));
        Label7->setText(QStringLiteral("Not been worth as It invoices"));
        Label8->setText(QStringLiteral("SALE DETAIL"));
        Label18->setText(QStringLiteral("Total To Pay Without Discount"));
        Label6->setText(QStringLiteral("Total To Pay With Discount"));
        bvolver->setText(QStringLiteral("Finish Sell (Enter)"));
        imprimir->setText(QStringLiteral("Print (F1)"));
    }
}

void pago::FormatoGrilla()
{
    // Column widths in twips, in the header's order: code, description, quantity, price, discount,
    // total.
    const int widths[6] = {1300, 4000, 600, 800, 600, 800};
    for (int c = 0; c < 6; ++c)
        grilla->setColWidthTwips(c, widths[c]);
}

void pago::EncabezadoGrilla()
{
    // Both arrays hold exactly six titles, one per grid column.
    static const char *const spanish[6] = {"COD", "DESCRIPCION", "CANT.", "PRE. U.", "DESC.", "TOTAL"};
    static const char *const english[6] = {"CODE", "DESCRIPTION", "QUANT.", "PRICE.", "DISC.", "TOTAL"};
    const bool es = qvn::session().lang == 1;
    for (int c = 0; c < 6; ++c)
        grilla->setTextMatrix(0, c, QString::fromLatin1(es ? spanish[c] : english[c]));
}

// Resets total and totaldesc to caption text only. cargarVenta appends the amounts after this
// call, so loading again never doubles them.
void pago::Form_Load(qint64 ticket, const QString &ttotal3, const QString &tpagar)
{
    const qvn::SessionState &s = qvn::session();
    idioma();
    FormatoGrilla();
    EncabezadoGrilla();

    // A nonzero imp_desc shows two totals, without and with discount. Zero shows the amount to pay
    // alone.
    const bool twoTotals = s.imp_desc != 0;
    ttotal->setVisible(twoTotals);
    Label6->setVisible(twoTotals);
    Label1->setVisible(twoTotals);
    if (twoTotals) {
        total = QStringLiteral("Total a pagar SIN Descuento: ");
        totaldesc = QStringLiteral("Total a pagar CON Descuento: ");
        ttotal->setText(tpagar);
    } else {
        // One total: the amount the customer pays, discounts included.
        total = QStringLiteral("Total a pagar: ");
        totaldesc.clear();
        ttotal->clear();
        // Replaces the caption idioma set above, so the single total isn't labelled as without
        // discount.
        Label18->setText(s.lang == 1 ? QStringLiteral("Total a Pagar") : QStringLiteral("Total To Pay"));
    }

    // The number the database gave to the stored sale.
    const QString number = QString::number(ticket);
    venta->setText(number);
    // Lets the sale window show the ticket number as soon as it is known; skipped when unset.
    if (onLastTicket)
        onLastTicket(number);

    // The big total shows the amount without discount in two-total mode, or the amount to pay
    // otherwise.
    ttotal_sd->setText(twoTotals ? ttotal3 : tpagar);
    label_user->setText(s.usu_nom);
    const QString now = nowText();
    fecha->setText(now);

    // Header of the text ticket: a title, 34 dashes and the sale time. linea is the 45-dash rule
    // that opens the footer.
    encabezado = QStringLiteral("LISTADO CON DETALLE ") + kCrLf + QString(34, QLatin1Char('-')) + kCrLf
        + QStringLiteral("Fecha Venta: ") + now + kCrLf;
    linea = QString(45, QLatin1Char('-'));
    nro_ticket = QStringLiteral("TICKET NUMERO: ") + venta->text() + kCrLf;
}

void pago::cargarVenta(qint64 ticket, const QList<qvn::SaleLineValues> &lineas)
{
    // Totals come from the lines passed in, not from the sale window's boxes.
    const Totals totales = sale::totalsOf(lineas);
    const QString ttotal3 = totales.withoutDiscount.text();
    const QString tpagar = totales.toPay.text();
    // Column titles and a 46-dash rule of the on-screen ticket. One text line per sale line is
    // appended below.
    paImprimir = QStringLiteral("Cant") + QString(8, QLatin1Char(' ')) + QStringLiteral("Detalle")
        + QString(19, QLatin1Char(' ')) + QStringLiteral("Precio") + kCrLf + QString(46, QLatin1Char('-')) + kCrLf
        + kCrLf;
    // Must run before total and totaldesc get their amounts appended further down.
    Form_Load(ticket, ttotal3, tpagar);

    m_lineas.clear();
    // Row 0 is the header, so line i-1 goes to row i: 3 lines give 4 rows, filled at rows 1 to 3.
    grilla->setRows(lineas.size() + 1);
    for (int i = 1; i <= lineas.size(); ++i) {
        const qvn::SaleLineValues &l = lineas[i - 1];
        for (int c = 0; c < 6; ++c)
            grilla->setTextMatrix(i, c, sale::cellText(l, c));
        // Quantity, description and gross amount are kept apart for paper printing, which places
        // them at fixed positions.
        m_lineas << LineaTicket{l.quantity, l.description, l.gross()};
        paImprimir += QString::number(l.quantity) + QLatin1Char(' ') + l.description + QLatin1Char(' ')
            + l.gross().text() + kCrLf;
    }

    grilla->fitColumns();   // no amount or title shows cut
    // Never narrower than 720, and wide enough for the columns once fitted.
    grilla->setMinimumWidth(std::max(720, grilla->columnsWidth()));
    totale_cartone = QStringLiteral("Cantidad de Productos: ") + QString::number(totales.units);
    // Cleared so a second load doesn't repeat the adjustments.
    ajustes.clear();
    if (qvn::session().imp_desc != 0) {
        total += ttotal3;
        totaldesc += tpagar;
    } else {
        // One total: the lines' amounts, less the discount, plus the rounding
        // up to 5 cents, make the amount to pay.
        if (!totales.discount.isZero())
            ajustes << QStringLiteral("Descuento: ") + (-totales.discount).text();
        if (!totales.rounding().isZero())
            ajustes << QStringLiteral("Redondeo: ") + totales.rounding().text();
        total += tpagar;
    }
}

// Rule, unit count, any adjustments, then the total lines. totaldesc is empty in one-total mode,
// leaving a blank last line.
QString pago::pie() const
{
    QString text = linea + kCrLf + totale_cartone + kCrLf;
    for (const QString &ajuste : ajustes)
        text += ajuste + kCrLf;
    return text + total + kCrLf + totaldesc;
}

// The whole ticket as text, shown in the print question.
QString pago::textoTicket() const
{
    return encabezado + nro_ticket + kCrLf + paImprimir + kCrLf + kCrLf + pie();
}

// Shows the full ticket text in a yes/no box. noPorDefecto makes No the default answer, and only
// Yes returns true.
bool pago::preguntoImprimir(bool noPorDefecto)
{
    return qvn::msgBox(textoTicket(), qvn::MsgButtons::YesNo, qvn::MsgIcon::Information,
                       QStringLiteral("¿ DESEA IMPRIMIR EL TICKET ?"),
                       noPorDefecto ? qvn::MsgAnswer::No : qvn::MsgAnswer::Yes)
        == qvn::MsgAnswer::Yes;
}

namespace {

// The ticket's lines are laid out in characters of the receipt's fixed-pitch
// font: the quantity (up to "-32768"), from the 10th character the first 27
// characters of the description, and from the 38th the amount. A printer
// that cannot measure its font is taken to print 78 twips a character (the
// pitch of the receipt font, 52 characters on an 80 mm roll).
struct TicketColumns {
    // X positions in twips. The quantity starts 10 twips in.
    double quantity = 10;
    double description = 0;
    double amount = 0;
};

TicketColumns ticketColumns(const qvn::Printer &p)
{
    // The pitch is measured over ten digits and averaged. With the fallback of 78, description
    // sits at 10 + 9 × 78 = 712 and amount at 712 + 28 × 78 = 2896.
    double pitch = p.textWidth(QStringLiteral("0000000000")) / 10;
    if (pitch <= 0)
        pitch = 78;
    TicketColumns c;
    c.description = c.quantity + 9 * pitch;
    c.amount = c.description + 28 * pitch;
    return c;
}

}  // namespace

bool pago::imprimoPapel(QString *error)
{
    qvn::Printer &p = qvn::printer();
    p.setDocumentName(QStringLiteral("ticket"));
    p.setLanguage(qvn::session().lang);
    p.setPaper(qvn::Printer::Paper::Receipt);
    // On a printer failure it copies the error when asked, ends the document and returns true. It
    // is checked after the header, after each line and after the footer.
    auto broken = [&p, error] {
        if (!p.failed())
            return false;
        if (error)
            *error = p.lastError();
        p.endDoc();
        return true;
    };

    p.print(encabezado + nro_ticket + kCrLf);
    p.print(QStringLiteral("CANT") + QString(5, QLatin1Char(' ')) + QStringLiteral("DETALLE")
            + QString(25, QLatin1Char(' ')) + QStringLiteral("PRECIO"));
    p.print(QString(52, QLatin1Char('-')));
    if (broken())
        return false;

    // Lines at fixed positions, 250 twips apart from 1500 down; a line that
    // would run off the page continues at the top of the next one.
    const TicketColumns columns = ticketColumns(p);
    // Y is set again before each column and after the last, so the three columns of one line share
    // the same y.
    double y = 1500;
    for (const LineaTicket &l : std::as_const(m_lineas)) {
        if (y + p.textHeight() > p.pageHeight()) {
            p.newPage();
            y = 0;
        }
        p.setCurrentX(columns.quantity);
        p.setCurrentY(y);
        p.print(qvn::printedNumber(double(l.cantidad)));
        p.setCurrentY(y);
        p.setCurrentX(columns.description);
        // Only the first 27 characters fit before the amount column.
        p.print(l.descripcion.left(27));
        p.setCurrentY(y);
        p.setCurrentX(columns.amount);
        p.print(qvn::printedNumber(l.importe.toDouble()));
        p.setCurrentY(y);
        if (broken())
            return false;
        y += 250;
    }

    // The footer's line count times the text height decides whether it still fits. If not, it
    // starts on a new page so it isn't split.
    const QString footer = kCrLf + kCrLf + pie() + kCrLf;
    if (p.currentY() + qvn::printedLines(footer).size() * p.textHeight() > p.pageHeight())
        p.newPage();
    p.print(footer);
    if (broken())
        return false;
    // Ending the document can fail too; that failure is reported like the others.
    p.endDoc();
    if (p.failed()) {
        if (error)
            *error = p.lastError();
        return false;
    }
    return true;
}

void pago::bvolver_Click()
{
    const qvn::SessionState &s = qvn::session();
    // imp_ticket 1 asks before closing, and imp_ticket_def 2 makes No the default. A print failure
    // is reported and the dialog stays open.
    if (s.imp_ticket == 1 && preguntoImprimir(s.imp_ticket_def == 2)) {
        QString why;
        if (!imprimoPapel(&why)) {
            qvn::reportError(errorText("bvolver_Click", why));
            return;
        }
    }
    accept();   // empties the sale window on the way out (done)
}

// F1 or the button: asks with Yes as the default, prints, and reports a failure without closing
// the dialog.
void pago::ImprimoTicket()
{
    if (!preguntoImprimir(false))
        return;
    QString why;
    if (!imprimoPapel(&why))
        qvn::reportError(errorText("Form_Load", why));
}

void pago::cerrarVenta()
{
    // Called both from done and by the sale window after the dialog returns. The flag lets
    // onSaleClosed run once.
    if (m_closed)
        return;
    m_closed = true;
    if (onSaleClosed)
        onSaleClosed();
}

void pago::done(int result)
{
    // The sale is stored: however the window closes, the sale window starts
    // a new sale, so the same lines are never stored twice.
    cerrarVenta();
    QDialog::done(result);
    // After closing, the owning window gets its activation back.
    qvn::activateOwner(*this);
}

void pago::keyPressEvent(QKeyEvent *event)
{
    // F1 prints from any focused control; the base class never sees the key.
    if (event->key() == Qt::Key_F1) {
        ImprimoTicket();
        return;
    }
    // The window has no cancel key: a stray Escape must not close the sale
    // past the ticket question.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
