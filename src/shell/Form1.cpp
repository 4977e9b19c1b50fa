/*
 * Builds the fixed-size about dialog: a row of three standard icons, the bold title line, the
 * wrapped description, and a close button that accepts the dialog.
 */
#include "shell/Form1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

Form1::Form1(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form1"));
    // The fixed-size hint and the SetFixedSize layout keep the box from being resized. The frame
    // shows only the title and the close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Q.V.N - Sistema de Control Stock y Ventas.     Version 5.1.2"));

    Label1 = new QLabel(QStringLiteral(
        "Q.V.N (Quorvane) - Sistema de Control de Stock y Ventas --> Version 5.1.2 (Version Estable)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    Label3 = new QLabel(QStringLiteral(
        "Q.V.N  le permite tener el control absoluto de su negocio, de esta manera podrá maximizar sus "
        "ganancias, evitando perdida de mercadería, mediante el control de Stock, control de sus empleados "
        "y control de Movimientos comerciales. Comprende de diferentes módulos para el control.  Duerma "
        "tranquilo, su negocio Funciona."), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    // The minimum width gives the wrapped paragraph a line length. Without it, a word-wrapped
    // label in a fixed-size layout can collapse into a narrow, tall column.
    Label3->setMinimumWidth(480);

    boton_volver = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                   QStringLiteral("Salir"), this);
    boton_volver->setObjectName(QStringLiteral("boton_volver"));
    connect(boton_volver, &QPushButton::clicked, this, &QDialog::accept);

    auto *pictures = new QHBoxLayout;
    // The counter names the pictures Image1, Image2 and Image3, in the order of the icon list.
    int index = 1;
    for (QStyle::StandardPixmap icon : {QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon,
                                        QStyle::SP_FileDialogDetailedView}) {
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("Image%1").arg(index++));
        picture->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
        pictures->addWidget(picture);
    }
    pictures->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(pictures);
    layout->addWidget(Label1);
    layout->addWidget(Label3);
    layout->addWidget(boton_volver, 0, Qt::AlignRight);
}
