/*
 * Keeps the process-wide error reporter and failure language in function-local statics, and builds
 * the fixed Spanish failure texts that data code returns. reportError hands a message to the
 * installed reporter, or logs it through qWarning when none is set. The text builders only
 * concatenate, and asSqlError rewords a failed Done through sqlErrorText.
 */
#include "db/errors.h"

#include <QDebug>

namespace qvn {

namespace {
// A function-local static is made on first use, so it is ready whatever order other files' statics
// start in.
ErrorReporter &reporter()
{
    static ErrorReporter r;
    return r;
}

qint16 &language()
{
    // Starts at 1, so failures read in Spanish until the shell sets a language.
    static qint16 lang = 1;
    return lang;
}
}  // namespace

void reportError(const QString &message)
{
    // An empty std::function tests false, and the message then goes to the log without quotes.
    if (reporter())
        reporter()(message);
    else
        qWarning().noquote() << message;
}

void setErrorReporter(ErrorReporter r)
{
    reporter() = std::move(r);
}

void setFailureLanguage(qint16 lang)
{
    language() = lang;
}

qint16 failureLanguage()
{
    return language();
}

QString inLanguage(const QString &spanish, const QString &english)
{
    // Only 1 gives spanish; 0, 2 or any other value gives english.
    return language() == 1 ? spanish : english;
}

}  // namespace qvn

namespace qvn {

QString functionErrorText(const QString &procedure)
{
    return QStringLiteral("Error en la Funcion ") + procedure
        + QStringLiteral(". Comunique el mensaje al Administrador");
}

QString functionErrorText(const QString &procedure, const QString &description)
{
    return QStringLiteral("Error en la Funcion ") + procedure + QStringLiteral(". Descripcion: ") + description
        + QStringLiteral(" Comunique el mensaje al Administrador");
}

QString moduleErrorText(const QString &module, const QString &procedure, const QString &description)
{
    return QStringLiteral("Se Produjo un Error en el Modulo<") + module + QLatin1Char('.') + procedure
        + QStringLiteral(">. Descripcion: ") + description
        + QStringLiteral(" Comunique este mensaje al Administrador");
}

QString ventasErrorText(const QString &procedure, const QString &description)
{
    return QStringLiteral("Se Produjo un Error en el Modulo<Ventas.") + procedure + QStringLiteral(">. Descripcion:")
        + description + QStringLiteral(" Comunique este mensaje al Administrador");
}

QString sqlErrorText(const QString &description)
{
    return QStringLiteral("Error ejecutando un SQL, comuniqueselo al Administrador del Sistema. Linea de Error: ")
        + description;
}

Done asSqlError(Done done)
{
    // A done result has an empty failure and is returned untouched.
    if (!done)
        done.failure = sqlErrorText(done.failure);
    return done;
}

}  // namespace qvn
