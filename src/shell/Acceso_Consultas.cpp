/*
 * Builds a frameless modal dialog with a masked code box of at most 8 characters, five radio
 * options and two buttons, and checks the typed code against qvn::reportsAccessCode() when Aceptar
 * is clicked or Return or Enter is pressed in the box. A wrong code shows a critical message
 * titled with the session user's name, clears the box and leaves the dialog open. A right code
 * maps the checked option to a window name, closes the dialog with accept() and then hands that
 * name to openChosenWindow, which emits windowRequested.
 */
#include "shell/Acceso_Consultas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "data/session.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

Acceso_Consultas::Acceso_Consultas(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Acceso_Consultas"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Ingrese Clave de Acceso a Reportes."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    tclave = new QLineEdit(this);
    tclave->setObjectName(QStringLiteral("tclave"));
    tclave->setEchoMode(QLineEdit::Password);
    tclave->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // '*'
    tclave->setMaxLength(8);
    // The dialog watches the box's key presses so that Return and Enter there run acceptar_Click
    // directly (see eventFilter).
    tclave->installEventFilter(this);

    Frame1 = new QGroupBox(QStringLiteral("Seleccione Opcion"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto option = [this](const char *name, const QString &text) {
        auto *o = new QRadioButton(text, Frame1);
        o->setObjectName(QString::fromLatin1(name));
        return o;
    };
    op1 = option("op1", QStringLiteral("Informes"));
    op2 = option("op2", QStringLiteral("Ing. Mercaderia"));
    op3 = option("op3", QStringLiteral("Agregara BD"));
    op4 = option("op4", QStringLiteral("Totalizadoras"));
    op5 = option("op5", QStringLiteral("Configuracion"));
    // Radio buttons sharing Frame1 exclude each other, so with op1 checked at the start exactly
    // one option is always chosen.
    op1->setChecked(true);
    auto *options = new QVBoxLayout(Frame1);
    for (QRadioButton *o : {op1, op2, op3, op4, op5})
        options->addWidget(o);

    acceptar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Aceptar"), this);
    acceptar->setObjectName(QStringLiteral("acceptar"));
    acceptar->setToolTip(QStringLiteral("Ingresar"));
    command1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"),
                               this);
    command1->setObjectName(QStringLiteral("command1"));
    command1->setToolTip(QStringLiteral("Salir"));
    connect(acceptar, &QPushButton::clicked, this, [this] { acceptar_Click(); });
    connect(command1, &QPushButton::clicked, this, &QDialog::reject);   // Esc closes too

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(acceptar);
    buttons->addWidget(command1);
    auto *layout = new QVBoxLayout(this);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1);
    layout->addWidget(tclave);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
}

bool Acceso_Consultas::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the code box are taken; returning true consumes the key, so it goes no
    // further.
    if (watched == tclave && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            acceptar_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Acceso_Consultas::acceptar_Click()
{
    if (tclave->text() != qvn::reportsAccessCode()) {
        qvn::msgBox(QStringLiteral("Usted esta intentando Acceder a informes y No esta Autorizado."),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                    QStringLiteral("Atencion: ") + qvn::session().usu_nom);
        // The box is emptied for the next try while the dialog stays open.
        tclave->clear();
        return;
    }
    // The default covers op1: when none of op2 to op5 is checked, op1 is the checked one.
    QString window = QStringLiteral("Reportes");
    if (op2->isChecked())
        window = QStringLiteral("Ingreso_Merca");
    else if (op3->isChecked())
        window = QStringLiteral("Agregar_Productos");
    else if (op4->isChecked())
        window = QStringLiteral("Totalizadoras_Grilla");
    else if (op5->isChecked())
        window = QStringLiteral("Configurator");
    // accept() hides the dialog first, so it is no longer shown when windowRequested goes out.
    accept();
    openChosenWindow(window);
}

void Acceso_Consultas::openChosenWindow(const QString &window)
{
    emit windowRequested(window);
    // Not opened yet: the various-reports window, the stock intake, the
    // product window, the cash-close totals and the advanced configuration
    // are wired here once they exist (the first, fourth and fifth modal, the
    // other two as daily-work windows).
}
