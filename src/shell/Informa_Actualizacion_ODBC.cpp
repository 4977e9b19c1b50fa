/*
 * Builds the first-start set-up notice, and while building it calls CreoODBC to deliver the
 * database file and register the data source. The notice opens in Spanish, and the two radio
 * buttons switch every caption between Spanish and English through idioma. Both languages' main
 * paragraphs end with the same network advice, which the two helpers build so each language takes
 * it from one place.
 */
#include "shell/Informa_Actualizacion_ODBC.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/option_choice.h"
#include "shell/Login_Mod.h"

namespace {

// A shop with several computers: the README's server set-up, never the file
// on a shared drive (its locks do not hold across the network and the file
// gets damaged).
QString networkSpanish()
{
    // This is the Spanish form of the advice in networkEnglish. It is appended to Label3 both at
    // construction and in idioma(1).
    return QStringLiteral(
        "Para varias cajas en varias computadoras use la base de datos en un servidor PostgreSQL, como explica el "
        "README (\"Several tills: the database on a PostgreSQL server\"); no ponga el archivo de la base de datos en "
        "una unidad de red compartida: compartido se daña.");
}

QString networkEnglish()
{
    return QStringLiteral(
        "For several tills on several computers, keep the database on a PostgreSQL server as the README says "
        "(\"Several tills: the database on a PostgreSQL server\"); do not put the database file on a shared "
        "network drive: shared, it gets damaged.");
}

}  // namespace

Informa_Actualizacion_ODBC::Informa_Actualizacion_ODBC(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Informa_Actualizacion_ODBC"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("INSTALACION DE ODBC"));

    // Each label gets an object name and word wrapping, so captions longer than the fixed width
    // break onto new lines.
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("CONFIGURACION DE ODBC"));
    QFont heading = Label1->font();
    heading.setBold(true);
    // The heading is set two points above the default font size.
    heading.setPointSize(heading.pointSize() + 2);
    Label1->setFont(heading);
    Label3 = label("Label3", QStringLiteral(
        "Se genero automaticamente una cadena de ODBC llamada zorido. Para ubicarla debera ir a Panel de "
        "Control, Herramientas Administrativas, Origenes de Datos ODBC. ") + networkSpanish());
    // The minimum width sets the line length of the long wrapped paragraph inside the fixed-size
    // layout.
    Label3->setMinimumWidth(460);
    Label2 = label("Label2", QStringLiteral("DEBERA REINICIAR LA APLICACION"));
    Label4 = label("Label4", QStringLiteral("Acceso al Sistema con el Usuario:  admin y clave: zirav"));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(QStringLiteral("Español"), frame);
    Option1->setObjectName(QStringLiteral("Option1"));
    // Spanish starts checked to match the Spanish captions already set, so idioma is not called at
    // start. The start-up captions differ slightly from the ones idioma(1) sets.
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("English"), frame);
    Option2->setObjectName(QStringLiteral("Option2"));
    // Both buttons share the frame as parent, so Qt's auto-exclusivity lets only one be checked at
    // a time.
    auto *options = new QHBoxLayout(frame);
    options->addWidget(Option1);
    options->addWidget(Option2);
    qvn::onChosen(Option1, this, [this] { idioma(1); });
    qvn::onChosen(Option2, this, [this] { idioma(2); });

    b_salir = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Salir"), this);
    b_salir->setObjectName(QStringLiteral("b_salir"));
    b_salir->setToolTip(QStringLiteral("Salir de la pantalla actual"));
    // Closing only accepts the dialog; restarting is left to the user, as the notice says.
    connect(b_salir, &QPushButton::clicked, this, &QDialog::accept);

    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(64, 64));

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(banner, 0, Qt::AlignHCenter);
    layout->addWidget(Label1);
    layout->addWidget(Label3);
    layout->addWidget(Label2);
    layout->addWidget(Label4);
    layout->addWidget(frame);
    layout->addWidget(b_salir, 0, Qt::AlignRight);

    // Loading the notice creates the data source and the database.
    CreoODBC();
}

void Informa_Actualizacion_ODBC::idioma(int language)
{
    // Any value other than 1 gives the English captions, so passing 2 from the second button
    // selects English.
    if (language == 1) {
        Label1->setText(QStringLiteral("INSTALACION AUTOMATICA DE ODBC"));
        Label3->setText(QStringLiteral(
            "Se genero automaticamente una cadena de ODBC llamada zorido. Para ubicarla debera ir a Panel de "
            "Control, Herramientas Administrativas, Origenes de Datos ODBC y seleccionar la cadena zorido. ")
            + networkSpanish());
        Label2->setText(QStringLiteral("DEBERA REINICIAR LA APLICACION"));
        Label4->setText(QStringLiteral("Acceso al Sistema con el Usuario: admin, Clave: zirav"));
        b_salir->setText(QStringLiteral("Salir"));
    } else {
        Label1->setText(QStringLiteral("ODBC AUTOMATIC INSTALATION"));
        Label3->setText(QStringLiteral(
            "A new chain of ODBC was generated automatically called zorido. To locate it, you must go to "
            "Control Panel, Administrative Tools, Origins of Data ODBC and select the new chain zorido. ")
            + networkEnglish());
        Label2->setText(QStringLiteral("YOU MUST RESTART THE APPLICATION"));
        Label4->setText(QStringLiteral("Access to the System using the Username: admin, Password: zirav"));
        b_salir->setText(QStringLiteral("Exit"));
    }
}
