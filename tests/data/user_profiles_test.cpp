// The procedures that store a user keep only the profiles the program knows
// (1 administrator, 2 seller): any other is refused with a message and
// nothing is written.
#include <QTest>

#include "db/errors.h"
#include "data/legacy_users.h"
#include "data/users_admin.h"
#include "support/fixture.h"
#include "widgets/shown.h"

using namespace qvn::test;

class UserProfilesTest : public QObject {
    Q_OBJECT
private slots:
    // Sends every error message to m_reported, so each row can check exactly which messages were
    // shown and how many.
    void init() { qvn::setErrorReporter([this](const QString &m) { m_reported << m; }); }
    void cleanup()
    {
        // Hands the reporter an empty callable before the list is cleared, so nothing from a later
        // test lands in this test's list.
        qvn::setErrorReporter({});
        m_reported.clear();
    }

    void onlyKnownProfilesAreStored_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("stored");
        for (const char *procedure : {"guardoUsuario", "guardoUsuarioLegacy"}) {
            // Each procedure is tried with the two known profiles and three unknown ones. A row
            // expects storing only when the profile is 1 or 2: "guardoUsuarioLegacy, profile 3"
            // expects false.
            for (int profile : {1, 2, 0, 3, -1})
                QTest::addRow("%s, profile %d", procedure, profile)
                    << QString::fromLatin1(procedure) << profile << (profile == 1 || profile == 2);
        }
    }
    void onlyKnownProfilesAreStored()
    {
        QFETCH(QString, procedure);
        QFETCH(int, profile);
        QFETCH(bool, stored);
        Environment env;
        env.freshDatabase();
        const QStringList before = snapshot();
        // The count is taken after the fresh database is built, so the comparison after a refusal
        // shows that the call itself added no user.
        const int users = countRows("Usuarios");
        bool saved = false;
        // The two procedures take different inputs. guardoUsuario takes a UsuarioAdm filled field
        // by field, with the profile narrowed to qint16. The legacy call takes a braced list whose
        // last value is the profile. Each result passes through qvn::shown and counts as saved
        // only when it equals that procedure's success value.
        if (procedure == QLatin1String("guardoUsuario")) {
            qvn::UsuarioAdm user;
            user.usuario = QStringLiteral("nuevo");
            user.nomyape = QStringLiteral("Nuevo Usuario");
            user.perfil = qint16(profile);
            user.activo = QStringLiteral("Si");
            saved = qvn::shown(qvn::guardoUsuario(user)) == qvn::UserSave::Inserted;
        } else {
            saved = qvn::shown(qvn::guardoUsuarioLegacy({QStringLiteral("Nuevo"), QStringLiteral("Usuario"), {}, {},
                                                         QStringLiteral("nuevo"), QStringLiteral("clave"), profile}))
                == qvn::LegacySave::Saved;
        }
        QCOMPARE(saved, stored);
        // A stored row must raise no message and keep the requested profile in perfil.
        if (stored) {
            QVERIFY(m_reported.isEmpty());
            QCOMPARE(value("SELECT perfil FROM Usuarios WHERE usuario = 'nuevo'").toInt(), profile);
            return;
        }
        // A refused row must raise exactly one message, equal to unknownProfileText for that
        // profile and naming its number, so profile -1 must mention "-1".
        QCOMPARE(m_reported, QStringList{qvn::unknownProfileText(profile)});
        QVERIFY(m_reported[0].contains(QString::number(profile)));
        // The user count, the still empty vendedor table and the whole snapshot must be unchanged,
        // so a refusal touches no table.
        QCOMPARE(countRows("Usuarios"), users);
        QCOMPARE(countRows("vendedor"), 0);
        QCOMPARE(snapshot(), before);
    }

    // A stored user changed to an unknown profile keeps the one it had.
    void aModifiedUserKeepsAKnownProfile()
    {
        Environment env;
        env.freshDatabase();
        addUser(QStringLiteral("ana"), QStringLiteral("x"), 2, QStringLiteral("Ana Paz"));
        qvn::UsuarioAdm user;
        user.usuario = QStringLiteral("ana");
        user.nomyape = QStringLiteral("Ana Paz");
        user.perfil = 3;
        user.activo = QStringLiteral("Si");
        // "ana" is stored with profile 2 and then saved again with profile 3. The save returns
        // Failed with one message, and the stored perfil stays 2.
        QCOMPARE(qvn::shown(qvn::guardoUsuario(user)), qvn::UserSave::Failed);
        QCOMPARE(m_reported.size(), 1);
        QCOMPARE(value("SELECT perfil FROM Usuarios WHERE usuario = 'ana'").toInt(), 2);
    }

private:
    // Messages from the reporter set in init, in the order they came; cleanup empties it.
    QStringList m_reported;
};

QTEST_MAIN(UserProfilesTest)
#include "user_profiles_test.moc"
