/*
 * Builds and runs the window that cancels a whole stored ticket. The user types a number, and
 * tNro_KeyPress lists the ticket read by LeoBoletaAnulacion. The lines go into three visible
 * parallel lists (description, quantity, total) and a hidden fourth one of product codes, and the
 * listed number is kept in venta_nro. anulao_Click relists when the box no longer matches
 * venta_nro, then asks for confirmation and a reason, and calls AnuloBoleta with the listed
 * number. The most recently built window is reachable through instance() until it is destroyed.
 */
#include "sale/anulao.h"

#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "widgets/boletas.h"
#include "data/session.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "sale/Anulao_motivo.h"

namespace {

// Set by each constructor and cleared only by the destructor of the window it still points to, so
// the end of an older window never unsets a newer one.
anulao *g_anulao = nullptr;

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QListWidget *list(const char *name, QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    // Disabled so that rows cannot be clicked or selected; the palette below keeps the text from
    // greying.
    l->setEnabled(false);
    l->setMinimumHeight(180);
    // Shown only, yet as readable as an enabled list.
    QPalette palette = l->palette();
    // Copying the Active Text and Base colours into the Disabled group makes the disabled list
    // draw as an enabled one would.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    l->setPalette(palette);
    return l;
}

// A stored moment as the user reads it: dd/MM/yyyy hh:mm:ss.
QString fechaHora(const QDateTime &moment)
{
    // dateText gives the regional date part, and the time is appended in 24-hour form.
    return qvn::dateText(moment.date()) + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString fechaVenta(const QString &stored)
{
    const QDateTime moment = qvn::parseDbDateTime(stored);
    // A stored value that parseDbDateTime cannot read is shown exactly as stored rather than left
    // blank.
    return moment.isValid() ? fechaHora(moment) : stored;
}

}  // namespace

anulao::anulao(QWidget *parent)
    : QDialog(parent)
{
    g_anulao = this;
    setObjectName(QStringLiteral("anulao"));
    setWindowTitle(QStringLiteral("Anular una Venta"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    QFont heading = font();
    heading.setBold(true);
    // The title and the total use a bold font 1.4 times the window's point size.
    heading.setPointSizeF(heading.pointSizeF() * 1.4);

    auto *Label2 = label("Label2", QStringLiteral("Anulacion Venta"), this);
    Label2->setFont(heading);
    auto *Label3 = label("Label3", QStringLiteral("Fecha:"), this);
    lfechnow = label("lfechnow", QString(), this);
    auto *Label4 = label("Label4", QStringLiteral("Usuario:"), this);
    usuario = label("usuario", QString(), this);
    auto *Label13 = label("Label13",
                          QStringLiteral("ATENCION al anular una Boleta de Venta ya facturada, generara registros "
                                         "(logs) para el posterior control"), this);
    Label13->setWordWrap(true);
    auto *Label7 = label("Label7", QStringLiteral("Detalle de Venta a Anular."), this);
    auto *Label12 = label("Label12", QStringLiteral("Venta Numero"), this);
    tNro = new QLineEdit(this);
    tNro->setObjectName(QStringLiteral("tNro"));
    tNro->setMaximumWidth(180);
    tNro->installEventFilter(this);
    auto *Label11 = label("Label11", QStringLiteral("a Anular"), this);
    auto *Label14 = label("Label14",
                          QStringLiteral("Seleccione la Boleta que desea Anular, mediante el numero. La vera en "
                                         "pantalla para luego poder ser eliminada."), this);
    Label14->setWordWrap(true);
    auto *Label5 = label("Label5", QStringLiteral("Descripcion"), this);
    auto *Label8 = label("Label8", QStringLiteral("Cant."), this);
    auto *Label10 = label("Label10", QStringLiteral("Total"), this);
    // l0 stays hidden: it holds each line's product code at the same row as the visible lists.
    l0 = list("l0", this);
    l0->hide();
    // The descriptions get the room; quantities and amounts are short.
    l1 = list("l1", this);
    l1->setMinimumWidth(380);
    l2 = list("l2", this);
    l2->setMinimumWidth(80);
    l3 = list("l3", this);
    l3->setMinimumWidth(120);
    auto *Label15 = label("Label15", QStringLiteral("Fecha de Venta:"), this);
    venta = label("venta", QString(), this);
    auto *Label6 = label("Label6", QStringLiteral("Total a Pagado"), this);
    auto *Label1 = label("Label1", QStringLiteral("$"), this);
    ttotal = label("ttotal", QStringLiteral("0"), this);
    ttotal->setFont(heading);

    anulaoButton = new QPushButton(QStringLiteral("A N U L A R    B O L E T A"), this);
    anulaoButton->setObjectName(QStringLiteral("anulao"));
    // Enter on the focused button presses it.
    anulaoButton->setAutoDefault(true);
    lvButtons_H1 = new QPushButton(QStringLiteral("Nueva"), this);
    lvButtons_H1->setObjectName(QStringLiteral("lvButtons_H1"));
    // Nueva is reachable only by mouse, so Tab from the number box goes straight to the cancel
    // button (see setTabOrder below).
    lvButtons_H1->setFocusPolicy(Qt::ClickFocus);
    lvButtons_H1->setAutoDefault(false);
    Image1 = label("Image1", QString(), this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(48, 48));
    // The picture's place is kept while it is hidden: the window does not
    // grow when it shows.
    QSizePolicy keep = Image1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Image1->setSizePolicy(keep);
    Image1->hide();

    connect(anulaoButton, &QPushButton::clicked, this, &anulao::anulao_Click);
    connect(lvButtons_H1, &QPushButton::clicked, this, &anulao::lvButtons_H1_Click);

    auto *g = new QGridLayout(this);
    g->addWidget(Label2, 0, 0, 1, 2);
    g->addWidget(Label3, 0, 2, Qt::AlignRight);
    g->addWidget(lfechnow, 0, 3);
    g->addWidget(Label4, 1, 2, Qt::AlignRight);
    g->addWidget(usuario, 1, 3);
    g->addWidget(Label13, 2, 0, 1, 4);
    g->addWidget(Label7, 3, 0, 1, 4);
    g->addWidget(Label12, 4, 0);
    g->addWidget(tNro, 4, 1);
    g->addWidget(Label14, 4, 2, 2, 2);
    g->addWidget(Label11, 5, 0);
    auto *detail = new QGridLayout;
    detail->addWidget(Label5, 0, 0);
    detail->addWidget(Label8, 0, 1);
    detail->addWidget(Label10, 0, 2);
    detail->addWidget(l1, 1, 0);
    detail->addWidget(l2, 1, 1);
    detail->addWidget(l3, 1, 2);
    // The description column gets four shares of the spare width for each single share of the
    // other two.
    detail->setColumnStretch(0, 4);
    detail->setColumnStretch(1, 1);
    detail->setColumnStretch(2, 1);
    g->addLayout(detail, 6, 0, 2, 4);
    g->addWidget(l0, 8, 0);
    g->addWidget(Label15, 9, 0);
    g->addWidget(venta, 9, 1);
    g->addWidget(Label6, 9, 2, Qt::AlignRight);
    auto *total = new QHBoxLayout;
    total->addWidget(Label1);
    total->addWidget(ttotal, 1);
    g->addLayout(total, 9, 3);
    g->addWidget(Image1, 10, 0);
    g->addWidget(lvButtons_H1, 10, 1);
    g->addWidget(anulaoButton, 10, 2, 1, 2);
    // The window takes its contents' size and cannot be resized.
    g->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(tNro, anulaoButton);

    Form_Load();
}

anulao::~anulao()
{
    if (g_anulao == this)
        g_anulao = nullptr;
}

anulao *anulao::instance()
{
    return g_anulao;
}

void anulao::Form_Load()
{
    // The current moment is stamped once, when the window loads.
    lfechnow->setText(fechaHora(QDateTime::currentDateTime()));
    tNro->setFocus();
}

bool anulao::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the number box lists the ticket (and never presses a button).
    if (watched == tNro && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tNro_KeyPress();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void anulao::limpioListas()
{
    l0->clear();
    l1->clear();
    l2->clear();
    l3->clear();
    usuario->clear();
    // This clears the lines, the seller and the total, but neither the sale date nor venta_nro;
    // each caller resets those itself.
    ttotal->setText(QStringLiteral("0"));
}

void anulao::avisoNoNumerico()
{
    // Used both for Enter and for the cancel button, so a non-numeric number is refused the same
    // way in both.
    qvn::msgBox(QStringLiteral("Error el numero de boleta debe ser un valor numerico"), qvn::MsgButtons::Ok,
                qvn::MsgIcon::Critical, QStringLiteral("Atencion"));
    tNro->clear();
    tNro->setFocus();
}

void anulao::tNro_KeyPress()
{
    const auto numero = NumeroBoleta(tNro->text());
    if (!numero) {
        avisoNoNumerico();
        return;
    }
    // Everything from the previous listing is dropped before the look-up, so a failed look-up
    // leaves an empty window and no venta_nro.
    limpioListas();
    venta_nro.reset();
    venta->clear();
    MetoBoletaAnulacion(*numero);
    Image1->hide();
    // Whether the look-up listed anything is judged by l1's row count. With no rows, the button
    // stays disabled and the box is cleared for a new number.
    if (l1->count() > 0) {
        anulaoButton->setEnabled(true);
        // Drawn with its focus frame, as when reached by the keyboard.
        setAttribute(Qt::WA_KeyboardFocusChange);
        anulaoButton->setFocus(Qt::TabFocusReason);
    } else {
        anulaoButton->setEnabled(false);
        tNro->clear();
        tNro->setFocus();
    }
}

void anulao::MetoBoletaAnulacion(double numero)
{
    const auto boleta = LeoBoletaAnulacion(numero);
    // A failed read returns early, leaving the lists empty and venta_nro unset; the caller sees
    // this through l1's count.
    if (!boleta)
        return;
    // The number kept is the one the look-up returned, and it is what anulao_Click will cancel.
    venta_nro = static_cast<double>(boleta->venta_id);
    venta->setText(fechaVenta(boleta->fecha_venta));
    for (const BoletaAnulacion::Linea &l : boleta->lineas) {
        l1->addItem(l.descripcion);
        l2->addItem(qvn::numberText(l.cantidad));
        l3->addItem(l.total.text());
        // The hidden product code is added with every line, so all four lists stay row-aligned.
        l0->addItem(QString::number(l.producto_id));
    }
    usuario->setText(boleta->vendedor);   // who sold the ticket
    ttotal->setText(boleta->pagado.text());   // what the customer paid
}

void anulao::anulao_Click()
{
    // What is cancelled is always what is shown: a number in the box that is
    // not the listed ticket's (or nothing listed yet) is listed first.
    const auto numero = NumeroBoleta(tNro->text());
    if (!numero) {
        limpioListas();
        venta_nro.reset();
        venta->clear();
        avisoNoNumerico();
        return;
    }
    // Example: ticket 120 is listed and the box now reads 121. The click lists 121 first and, if
    // it is found, asks about 121. If 121 cannot be read, venta_nro stays empty and nothing is
    // asked.
    if (!venta_nro || *venta_nro != *numero) {
        tNro_KeyPress();
        if (!venta_nro)
            return;
    }

    const qvn::MsgAnswer answer =
        qvn::msgBox(QStringLiteral("Usted esta apunto de Anular una Venta Ingresada, Esta Seguro?"),
                    qvn::MsgButtons::YesNo, qvn::MsgIcon::None,
                    QStringLiteral("Realizar Operacion de Anulado de Venta"));
    // Answering No clears only the box; the ticket stays listed.
    if (answer != qvn::MsgAnswer::Yes) {
        tNro->clear();
        tNro->setFocus();
        return;
    }

    // The listed number is copied before the modal reason dialog runs, and that copy is passed to
    // both Anulao_motivo and AnuloBoleta.
    const double listada = *venta_nro;
    Anulao_motivo motivo(qvn::numberText(listada), this);
    // Closing the reason dialog without accepting it cancels nothing and leaves the window as it
    // was.
    if (qvn::runModal(motivo) != QDialog::Accepted)
        return;

    const ResultadoAnulacion r = AnuloBoleta(listada, g_motivo_anulacion());
    if (r.estado == ResultadoAnulacion::Fallo)
        return;   // nothing was changed; the ticket stays listed and can be tried again
    // Any outcome other than Fallo ends this listing: venta_nro is dropped and the button is
    // disabled until a new ticket is listed. Only Anulada shows the check-mark picture.
    venta_nro.reset();
    anulaoButton->setEnabled(false);
    if (r.estado == ResultadoAnulacion::Anulada)
        Image1->show();
}

void anulao::lvButtons_H1_Click()
{
    // Nueva returns the window to its state before any listing, with the picture hidden and the
    // focus in the number box.
    limpioListas();
    venta->clear();
    venta_nro.reset();
    tNro->clear();
    anulaoButton->setEnabled(false);
    Image1->hide();
    tNro->setFocus();
}
