// Message boxes are at least as wide as their titles, so the title bar shows
// the whole title.
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

#include "platform/msgbox.h"

class MsgBoxTest : public QObject {
    Q_OBJECT
private slots:
    void wideAsItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("ticket question") << QStringLiteral("¿ DESEA IMPRIMIR EL TICKET ?") << QStringLiteral("Hola");
        QTest::newRow("cancellation") << QStringLiteral("Realizar Operacion de Anulado de Venta") << QStringLiteral("Si");
        QTest::newRow("short title") << QStringLiteral("Atencion") << QStringLiteral("Un texto corto");
    }
    // The modal hook stands in for running the dialog: it shows the dialog so its size is settled,
    // measures the window title in a bold version of the dialog's font, keeps the width, hides it
    // and answers Ok.
    void wideAsItsTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        int width = 0;
        int titleWidth = 0;
        qvn::setModalHook([&](QDialog &d) {
            d.show();
            QFont bold = d.font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(d.windowTitle());
            width = d.width();
            d.hide();
            return int(QMessageBox::Ok);
        });
        qvn::msgBox(text, qvn::MsgButtons::YesNo, qvn::MsgIcon::Information, title);
        // The hook is reset to an empty callable once the box has been handled.
        qvn::setModalHook({});
        // The box needs 80 pixels beyond the bold title's width; a title 250 pixels wide needs a
        // box at least 330 wide.
        QVERIFY2(width >= titleWidth + 80, qPrintable(QStringLiteral("%1 < %2 + 80").arg(width).arg(titleWidth)));
    }
};

QTEST_MAIN(MsgBoxTest)
#include "msgbox_test.moc"
