#pragma once
// How data code reports a failure: a data function returns a Result, its
// value or the failure (the message the user reads, with the database's
// reason), and shows nothing; the window shows the failure, after the
// rollback (widgets/shown.h).
//
// The one exception is EjecutoSQL, whose own error box is part of what it
// does: it shows it through the reporter that the shell installs (the shared
// error dialog). Nothing else in src/data calls reportError.
#include <QString>
#include <functional>
#include <utility>

namespace qvn {

// The value of a data function, or why it could not be had. On failure the
// value is what the function had read before it (a list's first entries) or
// its "nothing" value (0, an empty text).
template <typename T>
struct Result {
    T value{};
    QString failure;   // empty when it succeeded

    Result() = default;
    Result(T v)
        : value(std::move(v))
    {
    }
    bool ok() const { return failure.isEmpty(); }
    explicit operator bool() const { return ok(); }
    // The value, read as through an optional: `if (auto r = f()) use(r->x);`
    T *operator->() { return &value; }
    const T *operator->() const { return &value; }
    T &operator*() { return value; }
    const T &operator*() const { return value; }

    static Result failed(QString why, T partial = T{})
    {
        Result r(std::move(partial));
        r.failure = std::move(why);
        return r;
    }
};

// A write or check that has no value: done, or the failure.
template <>
struct Result<void> {
    QString failure;

    bool ok() const { return failure.isEmpty(); }
    explicit operator bool() const { return ok(); }

    static Result failed(QString why)
    {
        Result r;
        r.failure = std::move(why);
        return r;
    }
};
using Done = Result<void>;

using ErrorReporter = std::function<void(const QString &message)>;

void reportError(const QString &message);
void setErrorReporter(ErrorReporter reporter);

// The language the user reads failures in: 1 Spanish, any other value
// English. Data code reads no session: the shell sets it whenever the
// interface language changes, and data code words the failures it makes
// itself (a lost server, a full disk, a moved file) through inLanguage.
void setFailureLanguage(qint16 lang);
qint16 failureLanguage();
// `spanish` when failures are read in Spanish, `english` otherwise.
QString inLanguage(const QString &spanish, const QString &english);

}  // namespace qvn

namespace qvn {

// "Error en la Funcion <name>. Comunique el mensaje al Administrador"
QString functionErrorText(const QString &procedure);
// "Error en la Funcion <name>. Descripcion: <description> Comunique el mensaje
//  al Administrador": the same with the database's reason.
QString functionErrorText(const QString &procedure, const QString &description);

// "Se Produjo un Error en el Modulo<module.procedure>. Descripcion: <description>
//  Comunique este mensaje al Administrador"
QString moduleErrorText(const QString &module, const QString &procedure, const QString &description);

// "Error ejecutando un SQL, comuniqueselo al Administrador del Sistema.
//  Linea de Error: <description>"
QString sqlErrorText(const QString &description);

// The failure worded as EjecutoSQL words it (sqlErrorText); done stays done.
Result<void> asSqlError(Result<void> done);

// The sale and payment windows' wording, with no blank after the colon:
// "Se Produjo un Error en el Modulo<Ventas.procedure>. Descripcion:<description>
//  Comunique este mensaje al Administrador"
QString ventasErrorText(const QString &procedure, const QString &description);

}  // namespace qvn
