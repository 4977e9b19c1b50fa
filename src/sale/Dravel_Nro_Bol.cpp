/*
 * Asks for a ticket number in a frameless modal box, checks that the ticket exists, recalls its
 * lines into the sale window through Meto_Boleta_Venta and then offers to cancel the whole ticket.
 * Enter in the number box and the Aceptar button both run tnumber_KeyPress. On a failed look-up or
 * read, that method leaves the box open with the focus back in it. Otherwise it closes the dialog
 * after the delete question, whatever the answer. The cancellation reason comes from the
 * Anulao_motivo dialog and is read back through g_motivo_anulacion once that dialog is accepted.
 */
#include "sale/Dravel_Nro_Bol.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "widgets/boletas.h"
#include "widgets/shown.h"
#include "data/session.h"
#include "platform/msgbox.h"
#include "sale/Anulao_motivo.h"
#include "sale/Meto_Boleta_Venta.h"

Dravel_Nro_Bol::Dravel_Nro_Bol(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Dravel_Nro_Bol"));
    // Frameless and modal, so the only ways out are the two buttons, the look-up path, or Esc,
    // which QDialog turns into reject.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto *Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto *Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));

    Label6 = new QLabel(QStringLiteral("Ingrese Numero de Boleta"), Frame1);
    Label6->setObjectName(QStringLiteral("Label6"));
    tnumber = new QLineEdit(Frame1);
    tnumber->setObjectName(QStringLiteral("tnumber"));
    tnumber->setAlignment(Qt::AlignCenter);
    // The filter catches Enter in the box so that it runs the look-up instead of reaching a
    // button.
    tnumber->installEventFilter(this);
    b_acepta = new QPushButton(QStringLiteral("Aceptar"), Frame1);
    b_acepta->setObjectName(QStringLiteral("b_acepta"));
    // Neither button takes focus from the keyboard or acts as default, so Enter in the number box
    // can only mean the look-up in eventFilter.
    b_acepta->setFocusPolicy(Qt::ClickFocus);
    b_acepta->setAutoDefault(false);
    b_acepta->setToolTip(QStringLiteral("Aceptar el numero ingresado"));
    bcerrarventa = new QPushButton(QStringLiteral("Cerrar"), Frame1);
    bcerrarventa->setObjectName(QStringLiteral("bcerrarventa"));
    bcerrarventa->setFocusPolicy(Qt::ClickFocus);
    bcerrarventa->setAutoDefault(false);
    bcerrarventa->setToolTip(QStringLiteral("Cerrar y volver atras"));
    // Aceptar does exactly what Enter in the number box does.
    connect(b_acepta, &QPushButton::clicked, this, &Dravel_Nro_Bol::tnumber_KeyPress);
    connect(bcerrarventa, &QPushButton::clicked, this, &Dravel_Nro_Bol::bcerrarventa_Click);

    auto *inner = new QGridLayout(Frame1);
    inner->addWidget(Image1, 0, 0, 2, 1);
    inner->addWidget(Label6, 0, 1, 1, 2);
    inner->addWidget(tnumber, 1, 1, 1, 2);
    inner->addWidget(b_acepta, 2, 1);
    inner->addWidget(bcerrarventa, 2, 2);
    auto *outer = new QGridLayout(this);
    outer->addWidget(Frame1);
    // The dialog keeps the size its contents need and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Captions are set before the first showing, and the focus starts in the number box.
    Form_Load();
    tnumber->setFocus();
}

// Captions turn English only for language 2; the questions and messages
// below are English for anything but 1.
void Dravel_Nro_Bol::Form_Load()
{
    if (qvn::session().lang == 2) {
        Label6->setText(QStringLiteral("Insert the Ticket Number"));
        b_acepta->setText(QStringLiteral("Continue"));
        bcerrarventa->setText(QStringLiteral("Close"));
    }
}

bool Dravel_Nro_Bol::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tnumber && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter key count.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tnumber_KeyPress();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Dravel_Nro_Bol::tnumber_KeyPress()
{
    const bool spanish = qvn::session().lang == 1;
    const QString typed = tnumber->text();
    // A text that NumeroBoleta cannot read as a number is treated as a ticket that does not exist:
    // existe becomes false rather than empty, so the user sees the "does not exist" message.
    const auto numero = NumeroBoleta(typed);
    // A failed look-up is shown as such (nothing), never as "no such ticket".
    const std::optional<bool> existe =
        numero ? qvn::shownOrNothing(qvn::data::EXISTE_BOLETA_VENTA(*numero)) : std::optional(false);
    if (!existe) {
        // The look-up failed and the user was told why: no "no such ticket".
        tnumber->setFocus();
        return;
    }
    if (!*existe) {
        if (spanish)
            qvn::msgBox(QStringLiteral("El numero de boleta ingresado no existe, verifique y vuelva a ingresarlo"),
                        qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("ATENCION"));
        else
            qvn::msgBox(QStringLiteral("The entered number don't exists, try again"), qvn::MsgButtons::Ok,
                        qvn::MsgIcon::Critical, QStringLiteral("ATENTION"));
        // The wrong number is cleared so that the next one is typed fresh.
        tnumber->clear();
        tnumber->setFocus();
        return;
    }

    // The sale window is emptied before the recalled lines go in, so its lines and totals are the
    // ticket's alone.
    VacioVentas();
    // Lines that could not be read (the user was told why) are no ticket to
    // offer for deletion.
    if (!Meto_Boleta_Venta(*numero)) {
        tnumber->setFocus();
        return;
    }

    // No is the default answer, so a stray Enter never deletes anything; the question shows the
    // text as typed, not the parsed number.
    const qvn::MsgAnswer answer = spanish
        ? qvn::msgBox(QStringLiteral("Desea Eliminar la Boleta con Numero: ") + typed, qvn::MsgButtons::YesNo,
                      qvn::MsgIcon::Information, QStringLiteral("VA A ELIMINAR UNA BOLETA"), qvn::MsgAnswer::No)
        : qvn::msgBox(QStringLiteral("Do you want to delete the ticket number: ") + typed, qvn::MsgButtons::YesNo,
                      qvn::MsgIcon::Information, QStringLiteral("DELETE TICKET"), qvn::MsgAnswer::No);
    if (answer == qvn::MsgAnswer::Yes) {
        // The reason dialog gets the number as typed. Only its acceptance leads to AnuloBoleta,
        // which receives the reason that dialog stored.
        Anulao_motivo motivo(typed, this);
        if (qvn::runModal(motivo) == QDialog::Accepted)
            AnuloBoleta(*numero, g_motivo_anulacion());
    }
    // Reached after either answer: once the ticket is shown and the question put, the dialog
    // closes as accepted even when nothing was cancelled.
    accept();
}

void Dravel_Nro_Bol::done(int result)
{
    // done is the path taken by accept, reject and Esc alike, so the owner is reactivated after
    // every close.
    QDialog::done(result);
    qvn::activateOwner(*this);
}

void Dravel_Nro_Bol::bcerrarventa_Click()
{
    reject();
}
