#pragma once
// How data code tells the user about a failure without knowing any window:
// the shell installs a reporter that shows the shared error dialog.
#include <QString>
#include <functional>

namespace qvn {

using ErrorReporter = std::function<void(const QString &message)>;

void reportError(const QString &message);
void setErrorReporter(ErrorReporter reporter);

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

// The sale and payment windows' wording, with no blank after the colon:
// "Se Produjo un Error en el Modulo<Ventas.procedure>. Descripcion:<description>
//  Comunique este mensaje al Administrador"
QString ventasErrorText(const QString &procedure, const QString &description);

}  // namespace qvn
