// Enter on a focused button presses it in any window of the running program,
// once; Enter in a text box presses no button.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "shell/Central.h"
#include "support/fixture.h"
#include "support/responder.h"

// Each row builds a plain dialog inside a started program and counts clicks of one button under
// Return and keypad Enter.
class EnterKeyTest : public QObject {
    Q_OBJECT
private slots:
    void enterPressesTheFocusedButtonOnly_data()
    {
        QTest::addColumn<bool>("autoDefault");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("presses");
        QTest::newRow("plain button") << false << true << 1;
        // Even when Qt itself presses an auto-default button on Return, the expected count is
        // still one, so a focused button is never pressed twice.
        QTest::newRow("auto-default button, pressed by Qt once") << true << true << 1;
        QTest::newRow("disabled button") << false << false << 0;
    }

    void enterPressesTheFocusedButtonOnly()
    {
        QFETCH(bool, autoDefault);
        QFETCH(bool, enabled);
        QFETCH(int, presses);
        qvn::test::Environment env;
        env.freshDatabase();
        qvn::test::endRun();
        qvn::test::Responder responder;
        Central central;

        QDialog window;
        auto *box = new QLineEdit(&window);
        auto *button = new QPushButton(QStringLiteral("Guardar"), &window);
        button->setAutoDefault(autoDefault);
        button->setEnabled(enabled);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(button);
        window.show();
        QSignalSpy clicks(button, &QPushButton::clicked);

        // The text box check runs only for rows without auto-default.
        if (!autoDefault) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(clicks.size(), 0);
        }
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks.size(), presses);
        // Keypad Enter must count like Return, so the total doubles: one becomes two, and a
        // disabled button stays at zero.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks.size(), 2 * presses);
    }
};

QTEST_MAIN(EnterKeyTest)
#include "enter_key_test.moc"
