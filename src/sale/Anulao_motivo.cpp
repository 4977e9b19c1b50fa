/*
 * Asks for the reason a ticket is cancelled and stays open until one is given: the button checks
 * the text, stores it in g_motivo_anulacion() and accepts, while reject() and closeEvent() do
 * nothing, so neither Escape nor the window manager can dismiss it.
 */
#include "sale/Anulao_motivo.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/boletas.h"
#include "widgets/error_box.h"

Anulao_motivo::Anulao_motivo(const QString &numero, QWidget *parent)
    : QDialog(parent)
    , label_eliminacion(numero)
{
    setObjectName(QStringLiteral("Anulao_motivo"));
    setWindowTitle(QStringLiteral("Motivo de Anulacion de Boleta de Venta"));
    setModal(true);
    DeshabilitoCerrar();

    Label12 = new QLabel(QStringLiteral("Ingrese un Motivo para eliminar la boleta Nº"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    // The text "unNum" is replaced by the ticket number at the end of the constructor.
    lnum = new QLabel(QStringLiteral("unNum"), this);
    lnum->setObjectName(QStringLiteral("lnum"));
    QFont bold = lnum->font();
    bold.setBold(true);
    lnum->setFont(bold);
    tmotivo = new QLineEdit(this);
    tmotivo->setObjectName(QStringLiteral("tmotivo"));
    tmotivo->setMinimumWidth(360);
    banulao = new QPushButton(QStringLiteral("A N U L A R    B O L E T A"), this);
    banulao->setObjectName(QStringLiteral("banulao"));
    connect(banulao, &QPushButton::clicked, this, &Anulao_motivo::banulao_Click);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label12, 0, 0);
    layout->addWidget(lnum, 0, 1);
    layout->addWidget(tmotivo, 1, 0, 1, 2);
    layout->addWidget(banulao, 2, 0, 1, 2, Qt::AlignHCenter);
    setTabOrder(tmotivo, banulao);
    tmotivo->setFocus();
    // SetFixedSize keeps the dialog at its layout's size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    lnum->setText(label_eliminacion);
}

// The title bar offers no close box.
void Anulao_motivo::DeshabilitoCerrar()
{
    // With CustomizeWindowHint set and no WindowCloseButtonHint, the title bar shows only the
    // title.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
}

void Anulao_motivo::banulao_Click()
{
    const QString motivo = tmotivo->text();
    // The check counts characters as typed, blanks included: "ab" is refused and "abc" is
    // accepted.
    if (motivo.size() < 3) {
        error_box::mostrar(QStringLiteral("Error al Ingresar el Motivo de Eliminacion. Ingresar un motivo válido."));
        tmotivo->setFocus();
        return;
    }
    // The reason is stored before accept(), so it is already there when the caller's exec returns
    // Accepted.
    g_motivo_anulacion() = motivo;
    accept();
}

// Escape calls reject(); with an empty body the dialog stays open.
void Anulao_motivo::reject()
{
}

void Anulao_motivo::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when the window manager asks to close it.
    event->ignore();
}
