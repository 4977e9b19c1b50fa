// Runs on the file only: it removes, renames and fills the SQLite file under the running program.
// The database file is taken away while a sale is open (removed, or renamed),
// or its disk is full: storing the sale is refused with one message, in the
// window's language, that names the file and says what to do; nothing is
// written (looked at in the file put back, or in the renamed file, once the
// program has let it go); the lines stay on screen; every later write, by
// any road, is refused with the same words.
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <unistd.h>

#include "data/Funciones.h"
#include "db/connection.h"
#include "db/statement.h"
#include "sale/dravel.h"
#include "support/sale_window.h"
#include "support/triggers.h"
#include "support/window_test.h"

using namespace qvn::test;

namespace {

const qint64 kCola = 7790001;
const qint64 kPan = 7790002;

QString moved(int lang, const QString &path)
{
    return (lang == 1 ? QStringLiteral("El archivo de base de datos '%1' se borro o se cambio de nombre mientras el "
                                       "programa estaba abierto: no se guardo nada, y lo que esta en pantalla (la "
                                       "venta tambien) sigue ahi. Vuelva a poner el archivo en su lugar y abra el "
                                       "programa de nuevo.")
                      : QStringLiteral("The database file '%1' was removed or renamed while the program was running: "
                                       "nothing was stored, and what is on screen (the sale too) stays there. Put "
                                       "the file back in its place and start the program again."))
        .arg(path);
}

QString full(int lang, const QString &path)
{
    return (lang == 1 ? QStringLiteral("El disco del archivo de base de datos '%1' esta lleno: no se guardo nada, y "
                                       "lo que esta en pantalla (la venta tambien) sigue ahi. Libere espacio en ese "
                                       "disco y vuelva a intentarlo.")
                      : QStringLiteral("The disk of the database file '%1' is full: nothing was stored, and what is "
                                       "on screen (the sale too) stays there: free space on that disk and try again."))
        .arg(path);
}

}  // namespace

class FileGoneTest : public WindowTest {
    Q_OBJECT
private:
    dravel *w = nullptr;

    void enter() { QTest::keyClick(w->tcodigo, Qt::Key_Return); }
    QStringList onScreen() const
    {
        return {gridLine(w->Grilla, 1).join('|'), gridLine(w->Grilla, 2).join('|'), w->tpagar->text()};
    }
    QStringList stored() const
    {
        return {QString::number(countRows(QStringLiteral("ventas"))),
                QString::number(countRows(QStringLiteral("Pedido"))),
                value(QStringLiteral("SELECT cant FROM Productos WHERE Producto_ID = ?"), {kCola}).toString()};
    }

private slots:
    void cleanup()
    {
        qvn::setFailureLanguage(1);
        finish();
    }

    void storingIsRefusedWithTheFileNamed_data()
    {
        QTest::addColumn<QString>("what");   // "removed", "renamed", "full disk"
        QTest::addColumn<int>("lang");
        for (const char *what : {"removed", "renamed", "full disk"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Spanish").arg(QLatin1String(what)))) << what << 1;
            QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(QLatin1String(what)))) << what << 2;
        }
    }
    void storingIsRefusedWithTheFileNamed()
    {
        QFETCH(QString, what);
        QFETCH(int, lang);
        start(qint16(lang));
        qvn::setFailureLanguage(qint16(lang));
        const int drinks = addCategory(QStringLiteral("Bebidas"), 0);
        addProduct(kCola, QStringLiteral("Cola"), 10, drinks, 50, 6);
        addProduct(kPan, QStringLiteral("Pan"), 1.99, drinks, 20, 0.8);
        qvn::session().usuario_id = QStringLiteral("1");
        QVERIFY((w = openSaleWindow(area)));
        scan(w, QString::number(kCola));
        scan(w, QString::number(kPan));
        const QStringList lines = onScreen();
        const QStringList before = stored();
        QCOMPARE(before, (QStringList{"0", "0", "50"}));

        const QString path = env->databasePath();
        const QString aside = env->root() + QStringLiteral("/aside.db");
        QString expected;
        // All of it in the file itself: what SQLite would write later goes to
        // a log beside the old name, which comes back with the file.
        exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        if (what == QLatin1String("removed")) {
            // A name kept elsewhere lets the test put the very file back.
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()), 0);
            QVERIFY(QFile::remove(path));
            expected = moved(lang, path);
        } else if (what == QLatin1String("renamed")) {
            QVERIFY(QFile::rename(path, aside));
            expected = moved(lang, path);
        } else {
            // Every new page is refused from now on; a sale's header needs one.
            exec(QStringLiteral("CREATE TABLE relleno (x BLOB)"));
            execTrigger(QStringLiteral("CREATE TRIGGER llena AFTER INSERT ON ventas BEGIN "
                                       "INSERT INTO relleno VALUES (zeroblob(200000)); END"));
            const qint64 pages = value(QStringLiteral("PRAGMA page_count")).toLongLong();
            exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
            expected = full(lang, path);
        }

        responder->clear();
        enter();
        QCOMPARE(responder->shownOf(QStringLiteral("error_box")).size(), 1);
        QCOMPARE(responder->shown().size(), 1);
        QVERIFY2(responder->shown().first().text.contains(expected), qPrintable(responder->shown().first().text));
        QCOMPARE(onScreen(), lines);
        QCOMPARE(w->total_filas, 3);

        // Every later write is refused in the same words: the sale again, a
        // single statement, a transaction.
        responder->clear();
        enter();
        QCOMPARE(responder->shown().size(), 1);
        QVERIFY2(responder->shown().first().text.contains(expected), qPrintable(responder->shown().first().text));
        responder->clear();
        const QString single =
            QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES (zeroblob(300000), 0)");
        QVERIFY(!EjecutoSQL(single));
        QVERIFY2(responder->texts().last().contains(expected), qPrintable(responder->texts().last()));
        const qvn::Done write =
            qvn::Statement(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES (zeroblob(300000), 1)"))
                .runExactly(1);
        QVERIFY(!write);
        QVERIFY2(write.failure.contains(expected), qPrintable(write.failure));
        QCOMPARE(onScreen(), lines);

        // Nothing was written: in the file put back, or in the renamed one,
        // once the program has let it go.
        delete area;
        area = nullptr;
        if (what == QLatin1String("full disk")) {
            QCOMPARE(stored(), before);
            return;
        }
        endRun();
        if (what == QLatin1String("renamed")) {
            QVERIFY(qvn::openDatabase(aside, QString()));
            QCOMPARE(stored(), before);
            endRun();
        }
        if (what == QLatin1String("removed"))
            QCOMPARE(::link(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()), 0);
        else
            QVERIFY(QFile::rename(aside, path));
        QVERIFY(qvn::openDatabase(path, QString()));
        QCOMPARE(stored(), before);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Rubros WHERE descuento IN (0, 1) "
                                      "AND length(descripcion) > 1000"))
                     .toInt(),
                 0);
    }

    // The first write after the file went is a single statement, outside
    // any transaction: refused at its commit, in the same words.
    void aSingleStatementIsRefusedAtItsCommit_data()
    {
        QTest::addColumn<int>("lang");
        QTest::newRow("Spanish") << 1;
        QTest::newRow("English") << 2;
    }
    void aSingleStatementIsRefusedAtItsCommit()
    {
        QFETCH(int, lang);
        start(qint16(lang));
        qvn::setFailureLanguage(qint16(lang));
        const QString path = env->databasePath();
        const QString aside = env->root() + QStringLiteral("/aside.db");
        exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const int before = countRows(QStringLiteral("Rubros"));
        QVERIFY(QFile::rename(path, aside));
        QVERIFY(!EjecutoSQL(QStringLiteral("INSERT INTO Rubros (descripcion, descuento) VALUES ('Limpieza', 0)")));
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().first().contains(moved(lang, path)), qPrintable(responder->texts().first()));
        QCOMPARE(countRows(QStringLiteral("Rubros")), before);
        endRun();
        QVERIFY(QFile::rename(aside, path));
        QVERIFY(qvn::openDatabase(path, QString()));
        QCOMPARE(countRows(QStringLiteral("Rubros")), before);
    }
};

QTEST_MAIN(FileGoneTest)
#include "file_gone_test.moc"
