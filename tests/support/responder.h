#pragma once
// Answers every modal window of the program in tests and records what the
// user would have seen: message boxes, the error dialog and any other dialog.
#include <QDialog>
#include <QList>
#include <QString>
#include <deque>
#include <functional>

#include "platform/msgbox.h"

namespace qvn::test {

struct Shown {
    QString kind;       // the dialog's objectName: "msgbox", "error_box", "Login", ...
    QString title;
    QString text;       // a message box's text, the error dialog's message
    QString heading;    // the error dialog's heading
    QString button;     // the error dialog's button caption
    qvn::MsgIcon icon = qvn::MsgIcon::None;
    QString defaultButton;   // "Yes", "No", "Ok", "Cancel" for message boxes
};

class Responder {
public:
    using Handler = std::function<int(QDialog &)>;

    Responder();
    ~Responder();

    // The next modal window is answered by this handler (then the next one...).
    // Without a queued handler: message boxes take their default button,
    // other dialogs are closed (rejected).
    void then(Handler handler);
    // Shortcut: answer the next message box with this button.
    void answer(qvn::MsgAnswer answer);

    const QList<Shown> &shown() const { return m_shown; }
    QList<Shown> shownOf(const QString &kind) const;
    QStringList texts() const;     // every message text in order
    void clear() { m_shown.clear(); }

private:
    int handle(QDialog &dialog);

    QList<Shown> m_shown;
    std::deque<Handler> m_handlers;
};

}  // namespace qvn::test
