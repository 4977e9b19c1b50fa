// Every option button that chooses something (an order, the language of the
// first-start notice, a label size) follows its checked state: set by the
// arrow keys, by Space, by the program or by a screen reader's toggle, it
// has the effect a click has.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTest>
#include <functional>
#include <memory>

#include "merchandise/BarCodeGen.h"
#include "merchandise/Ingreso_merca_hist.h"
#include "reports/ListadoVentas.h"
#include "reports/Reporte_Ventas_Bruto.h"
#include "reports/listado_productos.h"
#include "shell/Informa_Actualizacion_ODBC.h"
#include "support/report_window_driver.h"
#include "support/window_test.h"

using namespace qvn::test;

namespace {

// A window open for the test, and what its options choose, as text: the
// statement it would run, the texts it shows, the label it draws.
struct Opened {
    std::unique_ptr<QWidget> owner;
    QWidget *window = nullptr;
    std::function<QString()> effect;
};

QString statement(const std::optional<qvn::Statement> &sql)
{
    return sql ? sql->sql : QStringLiteral("(none)");
}

Opened open(const QString &name)
{
    Opened o;
    if (name == QLatin1String("Informa_Actualizacion_ODBC")) {
        auto *w = new Informa_Actualizacion_ODBC;
        o.owner.reset(w);
        o.effect = [w] { return w->findChild<QLabel *>(QStringLiteral("Label1"))->text(); };
    } else if (name == QLatin1String("Ingreso_merca_hist")) {
        auto *w = new Ingreso_merca_hist;
        o.owner.reset(w);
        o.effect = [w] { return w->Adodc1->query().lastQuery(); };
    } else if (name == QLatin1String("BarCodeGen")) {
        auto *w = new BarCodeGen;
        o.owner.reset(w);
        o.effect = [w] { return QString::number(w->picture().height()); };
    } else if (name == QLatin1String("ListadoVentas")) {
        auto *w = new ListadoVentas;
        o.owner.reset(w);
        o.effect = [w] { return statement(w->ArmoSQL(QStringLiteral("ADODC"))); };
    } else if (name == QLatin1String("Reporte_Ventas_Bruto")) {
        auto *w = new Reporte_Ventas_Bruto;
        o.owner.reset(w);
        o.effect = [w] { return statement(w->ArmoSQL(QStringLiteral("ADODC"))); };
    } else if (name == QLatin1String("listado_productos")) {
        auto *area = new QMdiArea;
        area->resize(1100, 700);
        o.owner.reset(area);
        area->show();
        listado_productos *w = listado_productos::open(area);
        o.window = w;
        o.effect = [w] { return statement(w->ArmoSQL(QStringLiteral("ADODC"))); };
        return o;
    }
    o.window = o.owner.get();
    o.owner->show();
    return o;
}

// Sets an option the way a user without a mouse would, or as the program does.
void setOption(QRadioButton *first, QRadioButton *target, const QString &way)
{
    if (way == QLatin1String("setChecked")) {
        target->setChecked(true);
    } else if (way == QLatin1String("space")) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Space);
    } else if (way == QLatin1String("arrow keys")) {
        // From the option checked, on to the next with the arrow key.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Right);
        if (!target->isChecked()) {
            first->setFocus();
            QTest::keyClick(first, Qt::Key_Down);
        }
    } else if (way == QLatin1String("screen reader")) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(target);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
}

}  // namespace

class OptionChoiceTest : public WindowTest {
    Q_OBJECT

private slots:
    void init()
    {
        start(0);
        addUser(QStringLiteral("ana"), QStringLiteral("ana"), 2, QStringLiteral("Ana Paz"));
    }

    void cleanup()
    {
        finish();
    }

    void followsTheCheckedState_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("first");    // the option checked when the window opens
        QTest::addColumn<QString>("target");   // the option then chosen
        QTest::addColumn<QString>("way");
        const struct {
            const char *window, *first, *target;
        } windows[] = {
            {"Informa_Actualizacion_ODBC", "Option1", "Option2"},
            {"Ingreso_merca_hist", "o1", "o2"},
            {"BarCodeGen", "optSize(1)", "optSize(2)"},
            {"ListadoVentas", "o1", "o2"},
            {"Reporte_Ventas_Bruto", "o1", "o2"},
            {"listado_productos", "Option1", "Option2"},
        };
        for (const auto &w : windows)
            for (const char *way : {"setChecked", "arrow keys", "space", "screen reader"})
                QTest::addRow("%s, %s", w.window, way) << QString::fromLatin1(w.window)
                                                       << QString::fromLatin1(w.first)
                                                       << QString::fromLatin1(w.target) << QString::fromLatin1(way);
    }
    void followsTheCheckedState()
    {
        QFETCH(QString, window);
        QFETCH(QString, first);
        QFETCH(QString, target);
        QFETCH(QString, way);
        Opened o = open(window);
        QVERIFY(QTest::qWaitForWindowExposed(o.window));
        if (auto *seller = o.window->findChild<QComboBox *>(QStringLiteral("cvend")))
            QVERIFY(pick(seller, QStringLiteral("Ana Paz")));
        auto *firstOption = o.window->findChild<QRadioButton *>(first);
        auto *targetOption = o.window->findChild<QRadioButton *>(target);
        QVERIFY(firstOption && targetOption);
        QVERIFY(firstOption->isChecked());
        // What a click on the option does, and back.
        choose(targetOption);
        const QString clicked = o.effect();
        choose(firstOption);
        QVERIFY(o.effect() != clicked);

        setOption(firstOption, targetOption, way);
        QVERIFY(targetOption->isChecked());
        QCOMPARE(o.effect(), clicked);
        QVERIFY(responder->shown().isEmpty());
    }
};

QTEST_MAIN(OptionChoiceTest)
#include "option_choice_test.moc"
