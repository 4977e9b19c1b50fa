/*
 * Answers modal dialogs through the program's modal hook while a Responder lives. Each dialog is
 * first recorded as a Shown entry, then answered by the oldest queued handler or, with none
 * queued, by a default. Message boxes are read through their own accessors, and the error dialog
 * through its child widgets found by object name.
 */
#include "support/responder.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace qvn::test {

namespace {

// Warning maps to Exclamation, and NoIcon or any other value maps to None.
qvn::MsgIcon iconOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical: return qvn::MsgIcon::Critical;
    case QMessageBox::Question: return qvn::MsgIcon::Question;
    case QMessageBox::Warning: return qvn::MsgIcon::Exclamation;
    case QMessageBox::Information: return qvn::MsgIcon::Information;
    default: return qvn::MsgIcon::None;
    }
}

// Only these four buttons get a name; any other button gives an empty string.
QString buttonName(int button)
{
    switch (button) {
    case QMessageBox::Yes: return QStringLiteral("Yes");
    case QMessageBox::No: return QStringLiteral("No");
    case QMessageBox::Ok: return QStringLiteral("Ok");
    case QMessageBox::Cancel: return QStringLiteral("Cancel");
    default: return QString();
    }
}

// The result is the QMessageBox standard-button value that the hook returns for the dialog.
int toButton(qvn::MsgAnswer a)
{
    switch (a) {
    case qvn::MsgAnswer::Ok: return QMessageBox::Ok;
    case qvn::MsgAnswer::Cancel: return QMessageBox::Cancel;
    case qvn::MsgAnswer::Yes: return QMessageBox::Yes;
    case qvn::MsgAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

}  // namespace

Responder::Responder()
{
    // The hook holds this pointer, and the destructor resets it to an empty function.
    qvn::setModalHook([this](QDialog &d) { return handle(d); });
}

Responder::~Responder()
{
    qvn::setModalHook({});
}

void Responder::then(Handler handler)
{
    m_handlers.push_back(std::move(handler));
}

void Responder::answer(qvn::MsgAnswer a)
{
    // The queued handler ignores the dialog, so it answers whatever modal window comes next,
    // message box or not.
    then([a](QDialog &) { return toButton(a); });
}

QList<Shown> Responder::shownOf(const QString &kind) const
{
    QList<Shown> out;
    for (const Shown &s : m_shown)
        if (s.kind == kind)
            out << s;
    return out;
}

QStringList Responder::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

// The dialog is recorded before it is answered, so shown() already holds it while a handler runs.
int Responder::handle(QDialog &dialog)
{
    Shown s;
    s.kind = dialog.objectName();
    s.title = dialog.windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
        s.text = box->text();
        s.icon = iconOf(box->icon());
        // Left empty when the box has no default button.
        s.defaultButton = box->defaultButton() ? buttonName(box->standardButton(box->defaultButton())) : QString();
    } else if (s.kind == QLatin1String("error_box")) {
        if (auto *l = dialog.findChild<QLabel *>(QStringLiteral("l_err1")))
            s.text = l->text();
        if (auto *l = dialog.findChild<QLabel *>(QStringLiteral("t_desc1")))
            s.heading = l->text();
        if (auto *b = dialog.findChild<QPushButton *>(QStringLiteral("b_aceptar")))
            s.button = b->text();
    }
    m_shown << s;

    // The handler is taken off the queue before it is called, so a dialog it opens in turn gets
    // the next queued handler.
    if (!m_handlers.empty()) {
        Handler h = std::move(m_handlers.front());
        m_handlers.pop_front();
        return h(dialog);
    }
    if (auto *box = qobject_cast<QMessageBox *>(&dialog))
        return box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::Ok;
    return QDialog::Rejected;
}

}  // namespace qvn::test
