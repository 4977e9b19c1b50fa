// The standard buttons speak the interface's language: Spanish for the
// language setting 1, English for any other; a later change of language
// changes them again, also through the main window's idioma().
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "db/errors.h"
#include "platform/qt_translations.h"
#include "shell/Central.h"
#include "support/fixture.h"
#include "support/responder.h"

namespace {

QStringList buttonTexts()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QStringList out;
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
        out << box.button(b)->text().remove(QLatin1Char('&'));
    return out;
}

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void standardButtons_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Spanish") << 1 << QStringList{"Sí", "No", "Aceptar", "Cancelar"};
        QTest::newRow("English") << 2 << QStringList{"Yes", "No", "OK", "Cancel"};
        QTest::newRow("unset") << 0 << QStringList{"Yes", "No", "OK", "Cancel"};
    }
    void standardButtons()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, texts);
        QVERIFY(qvn::loadQtTranslations(1));   // from Spanish ...
        QVERIFY(qvn::loadQtTranslations(qint16(lang)));   // ... to the language asked for
        QCOMPARE(buttonTexts(), texts);
    }

    // The main window applies the language it reads from the configuration.
    void mainWindowAppliesTheLanguage()
    {
        qvn::test::Environment env;
        env.freshDatabase();
        qvn::test::exec(QStringLiteral("UPDATE config SET idioma = 2"));
        qvn::test::endRun();
        qvn::test::Responder responder;
        qvn::loadQtTranslations(1);
        {
            Central central;
            QCOMPARE(central.lang, qint16(2));
            QCOMPARE(buttonTexts(), (QStringList{"Yes", "No", "OK", "Cancel"}));
            central.lang = 1;
            central.idioma();
            QCOMPARE(buttonTexts(), (QStringList{"Sí", "No", "Aceptar", "Cancelar"}));
        }
        qvn::test::endRun();
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
