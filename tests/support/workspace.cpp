/*
 * Window-test helpers: showWorkspace makes a shown, active QMdiArea that the caller must delete,
 * and the key helpers send keys to whichever widget QApplication reports as focused at that
 * moment.
 */
#include "support/workspace.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

namespace qvn::test {

QMdiArea *showWorkspace()
{
    auto *area = new QMdiArea;
    area->resize(1200, 800);
    area->show();
    area->activateWindow();
    // An area that does not become active within QTest's wait is deleted here.
    if (!QTest::qWaitForWindowActive(area)) {
        delete area;
        return nullptr;
    }
    return area;
}

QString focused()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

void typeHere(const QString &text, bool enter)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        QFAIL("no control has the focus");
    if (!text.isEmpty())
        QTest::keyClicks(w, text);
    // The focus is looked up again, because typing may have moved it.
    if (enter)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void pressHere(int key)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        QFAIL("no control has the focus");
    QTest::keyClick(w, Qt::Key(key));
}

}  // namespace qvn::test
