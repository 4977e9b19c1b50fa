/*
 * A modal dialog that takes a hand-typed quantity for the next sale line. The box starts at "1"
 * with its text selected. Enter in the box only validates and moves focus to the button. The
 * button validates again, rounds, hands the text to the caller's string and box, and accepts. Both
 * paths share validoCantidad for the check and the refusal message.
 */
#include "sale/dravel_cant.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/msgbox.h"
#include "platform/regional.h"

namespace {
// Upper bound for an accepted quantity. There is no lower bound, so 0 and negatives pass here.
constexpr double kMaximo = 20000;
}

dravel_cant::dravel_cant(QString *unNum, QLineEdit *tcant, QWidget *parent)
    : QDialog(parent)
    , m_unNum(unNum)
    , m_tcant(tcant)
{
    setObjectName(QStringLiteral("dravel_cant"));
    setWindowTitle(QStringLiteral("INGRESO DE CANTIDAD MANUALMENTE"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Ingrese la cantidad manualmente. "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    tcan = new QLineEdit(QStringLiteral("1"), this);
    tcan->setObjectName(QStringLiteral("tcan"));
    tcan->setAlignment(Qt::AlignCenter);
    // The filter lets eventFilter reselect the text whenever the box gains focus and intercept
    // Enter in it.
    tcan->installEventFilter(this);
    bcan = new QPushButton(QStringLiteral("CANTIDAD"), this);
    bcan->setObjectName(QStringLiteral("bcan"));
    connect(bcan, &QPushButton::clicked, this, &dravel_cant::bcan_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(tcan);
    layout->addWidget(bcan);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    qvn::keepTitleWhole(*this);
    setTabOrder(tcan, bcan);

    // The initial "1" starts selected, so the first key typed replaces it.
    tcan->setFocus();
    SeleccionoTexto();
}

void dravel_cant::SeleccionoTexto()
{
    tcan->selectAll();
}

bool dravel_cant::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tcan) {
        if (event->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, this, [this] { SeleccionoTexto(); });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter only checks the quantity and moves on to the button.
                if (validoCantidad())
                    bcan->setFocus();
                // Consumed whether or not the quantity passes, so Enter in the box goes no further
                // than this filter.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool dravel_cant::validoCantidad()
{
    const auto cantidad = qvn::parseNumber(tcan->text());
    // Each refusal shows its message and puts focus and a full selection back on the box. It
    // returns false, so callers can return its result directly.
    auto refuse = [this](const QString &message, bool backToOne = false) {
        qvn::msgBox(message);
        if (backToOne)
            tcan->setText(QStringLiteral("1"));
        tcan->setFocus();
        SeleccionoTexto();
        return false;
    };
    // Unreadable text such as "abc" is reset to "1". A too-large value such as 25000 stays in the
    // box for the user to edit.
    if (!cantidad)
        return refuse(QStringLiteral("ERROR, Ingrese un numero valido. Vuelva a Intentarlo"), true);
    if (*cantidad > kMaximo)
        return refuse(QStringLiteral("ERROR, el numero no debe ser mayor a 20000 Ingrese un numero valido. "
                                     "Vuelva a Intentarlo"));
    // 0 and negative numbers pass: a return is sold with a negative
    // quantity, and the line itself refuses 0 when it is used.
    return true;
}

void dravel_cant::done(int result)
{
    QDialog::done(result);
    qvn::activateOwner(*this);
}

void dravel_cant::bcan_Click()
{
    if (!validoCantidad())
        return;
    // validoCantidad has just parsed this same text, so the dereference has a value. Half-to-even
    // rounding gives 2 for 2.5, 4 for 3.5 and -2 for -1.5.
    const QString unNum = qvn::numberText(qvn::roundHalfEven(*qvn::parseNumber(tcan->text())));
    if (m_unNum)
        *m_unNum = unNum;
    accept();
    // Either target may be null and is then skipped. The string is written before accept, the box
    // after it.
    if (m_tcant)
        m_tcant->setText(unNum);
}
