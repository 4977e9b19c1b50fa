/*
 * Builds the splash as a fixed-size tool window whose frame holds standard-style pictures and the
 * product labels, centred on its screen each time it is shown. One event filter on the frame and
 * its children swallows every mouse press and release. A release on anything but Label2 and
 * lblVersion calls muestroCentral, which shows the main window, creating it when Central has none,
 * and then closes the splash.
 */
#include "shell/inicio.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/single_instance.h"
#include "shell/Central.h"

QPointer<inicio> inicio::s_instance;

inicio *inicio::instance()
{
    // s_instance is a QPointer, so it reads null once the window is destroyed.
    return qvn::singleInstance(s_instance);
}

inicio::inicio()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("inicio"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    // Both helpers parent the new labels to Frame1, so the frame owns and deletes them.
    auto picture = [this](const char *name, QStyle::StandardPixmap icon, int size) {
        auto *p = new QLabel(Frame1);
        p->setObjectName(QString::fromLatin1(name));
        p->setPixmap(style()->standardIcon(icon).pixmap(size, size));
        return p;
    };
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, Frame1);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    imgLogo = picture("imgLogo", QStyle::SP_ComputerIcon, 96);
    Image1 = picture("Image1", QStyle::SP_DriveHDIcon, 32);
    Image2 = picture("Image2", QStyle::SP_FileDialogDetailedView, 32);
    Label2 = label("Label2", QStringLiteral("Ultima Actualizacion: 20/06/2007"));
    lblVersion = label("lblVersion", QStringLiteral("Q.V.N Ver 5.1.2"));
    lblPlatform = label("lblPlatform", QStringLiteral("Sistema para Código de Barras"));
    lblCompanyProduct = label("lblCompanyProduct", QStringLiteral("Q.V.N.  Quorvane"));
    QFont big = lblCompanyProduct->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    lblCompanyProduct->setFont(big);

    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(imgLogo, 0, 0, 3, 1);
    grid->addWidget(lblCompanyProduct, 0, 1, 1, 2);
    grid->addWidget(lblPlatform, 1, 1, 1, 2);
    grid->addWidget(lblVersion, 2, 1, 1, 2);
    grid->addWidget(Image1, 3, 0);
    grid->addWidget(Image2, 3, 1);
    grid->addWidget(Label2, 3, 2, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    // SetFixedSize makes the dialog take exactly the layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Frame1);

    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Image1),
                       static_cast<QWidget *>(Image2), static_cast<QWidget *>(imgLogo),
                       static_cast<QWidget *>(lblCompanyProduct), static_cast<QWidget *>(lblPlatform)})
        w->installEventFilter(this);
    // Clicks on these two labels do nothing (and do not reach the frame).
    Label2->installEventFilter(this);
    lblVersion->installEventFilter(this);
}

void inicio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs after QDialog::showEvent, when the window has its size and screen; with no
    // screen the window is left where it is.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool inicio::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        if (event->type() == QEvent::MouseButtonRelease && watched != Label2 && watched != lblVersion)
            muestroCentral();
        // Presses are swallowed too, so no watched widget reacts to either half of a click; on
        // Label2 and lblVersion the release does nothing.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void inicio::muestroCentral()
{
    Central *central = Central::instance();
    if (!central) {
        // A new main window gets WA_DeleteOnClose, so closing it frees it.
        central = new Central;
        central->setAttribute(Qt::WA_DeleteOnClose);
    }
    central->show();
    // The splash closes only after the main window has been shown.
    close();
}
