#include "data/Funciones_usuarios.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/Funciones.h"
#include "data/errors.h"
#include "data/password.h"
#include "data/session.h"

namespace {

// Jet's words for reading a row that is not there or a Null value.
const QString kNoRow = QStringLiteral("No hay ningun registro activo.");
const QString kNullValue = QStringLiteral("Uso no valido de Null.");

QString descriptionOf(const QSqlQuery &q)
{
    if (!qvn::databaseOpen())
        return QStringLiteral("No hay una base de datos abierta.");
    return q.lastError().text();
}

QString withDescription(const QString &procedure, const QString &description)
{
    return QStringLiteral("Error en la Funcion ") + procedure + QStringLiteral(". Descripcion: ") + description
        + QStringLiteral(" Comunique el mensaje al Administrador");
}

using MessageFor = std::function<QString(const QString &description)>;

// One list filler: the first entry (if any), then the first column of every
// row; the first entry is selected again at the end.
qvn::ChoiceList fill(const QString &sql, const QString &firstEntry, const MessageFor &message,
                     bool *ok = nullptr)
{
    qvn::ChoiceList list;
    QSqlQuery q = qvn::runQuery(sql);
    if (ok)
        *ok = q.isActive();
    if (!q.isActive()) {
        qvn::reportError(message(descriptionOf(q)));
        return list;
    }
    if (!firstEntry.isEmpty()) {
        list.entries << firstEntry;
        list.ids << QVariant();
    }
    const bool numbered = q.record().count() > 1;
    while (q.next()) {
        list.entries << q.value(0).toString();
        list.ids << (numbered ? q.value(1) : QVariant());
    }
    list.selectFirst = !firstEntry.isEmpty();
    return list;
}

MessageFor fixed(const QString &text)
{
    return [text](const QString &) { return text; };
}

const QString kCategories = QStringLiteral("SELECT descripcion, rubro_id FROM Rubros ORDER BY rubro_id");
const QString kActiveSellers = QStringLiteral(
    "SELECT nomyape, vendedor_id FROM Usuarios WHERE activo = 'Si' ORDER BY vendedor_id");

QString allUsersEntry()
{
    return qvn::session().lang == 1 ? QStringLiteral("Todos") : QStringLiteral("All Users");
}

MessageFor sellersMessage(const QString &procedure)
{
    return [procedure](const QString &d) { return withDescription(procedure, d); };
}

}  // namespace

qvn::ChoiceList CargoRubros()
{
    return fill(kCategories, QString(), fixed(qvn::functionErrorText(QStringLiteral("CargoRubros"))));
}

qvn::ChoiceList CargoRubros_Aumento()
{
    return fill(kCategories, QString(),
                [](const QString &d) { return QStringLiteral("Se produjo el siguiente error: ") + d; });
}

qvn::ChoiceList CargoRubros_REP()
{
    return fill(kCategories, QString(), fixed(qvn::functionErrorText(QStringLiteral("CargoRubros_REP"))));
}

qvn::ChoiceList CargoRubros_List_Prod()
{
    return fill(kCategories, QStringLiteral("Todos"),
                fixed(QStringLiteral("Error en la Funcion.<CargoRubros_List_Prod>. Comunique el mensaje al "
                                     "Administrador")));
}

qvn::ChoiceList CargoRubrosConfig()
{
    return fill(kCategories, QStringLiteral("Seleccione"),
                fixed(qvn::functionErrorText(QStringLiteral("CargoRubrosConfig"))));
}

qvn::ChoiceList CargoVendedoresCombo()
{
    return fill(kActiveSellers, allUsersEntry(), sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::ChoiceList CargoVendedoresCombo2()
{
    return fill(kActiveSellers, QStringLiteral("Todos"), sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::ChoiceList CargoVendedoresCombo3()
{
    return fill(kActiveSellers, QStringLiteral("Todos"), sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::ChoiceList CargoVendedoresCombo4()
{
    return fill(kActiveSellers, QStringLiteral("Seleccione"),
                sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::ChoiceList CargoVendedoresCombo5()
{
    return fill(kActiveSellers, QStringLiteral("Todos"), sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::ChoiceList CargoVendedoresCombo6()
{
    return fill(kActiveSellers, allUsersEntry(), sellersMessage(QStringLiteral("CargoVendedoresCombo6")));
}

qvn::ChoiceList Todos_usuarios_rep()
{
    return fill(QStringLiteral("SELECT usuario, vendedor_id FROM Usuarios ORDER BY usuario, vendedor_id"), QString(),
                fixed(qvn::functionErrorText(QStringLiteral("Todos_usuarios_rep"))));
}

qvn::ChoiceList meto_prove()
{
    bool ok = false;
    qvn::ChoiceList list = fill(
        QStringLiteral("SELECT proveedor_nombre, proveedor_id FROM Proveedores WHERE activo = 'Si' ORDER BY proveedor_id"),
        QString(), fixed(qvn::functionErrorText(QStringLiteral("meto_prove"))), &ok);
    // Offered once, so that an intake can be stored without a supplier.
    if (ok) {
        list.entries << QString::fromLatin1(qvn::kSinEspecificar);
        list.ids << QVariant(0);
    }
    return list;
}

qint64 Busco_prove(const QString &nombre)
{
    QSqlQuery q = qvn::runQuery(
        QStringLiteral("SELECT proveedor_id FROM Proveedores WHERE proveedor_nombre = ? ORDER BY proveedor_id"),
        {nombre});
    if (!q.isActive()) {
        qvn::reportError(qvn::functionErrorText(QStringLiteral("Busco_prove")));
        return 0;
    }
    return q.next() ? q.value(0).toLongLong() : 0;
}

QString buscoNombreyApellido(const QString &numero)
{
    const QString failure = qvn::functionErrorText(QStringLiteral("buscoNombreyApellido"));
    bool numeric = false;
    const qint64 id = numero.trimmed().toLongLong(&numeric);
    if (!numeric) {
        qvn::reportError(failure);
        return QString();
    }
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT nomyape FROM Usuarios WHERE vendedor_id = ?"), {id});
    if (!q.isActive() || !q.next() || q.value(0).isNull()) {
        qvn::reportError(failure);
        return QString();
    }
    return q.value(0).toString();
}

namespace {

// The number of the first user whose column equals the text; 0 for Null.
// Reports `message(description)` when there is no such user or the query fails.
qint64 userIdWhere(const QString &column, const QString &text, const MessageFor &message)
{
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT vendedor_id FROM Usuarios WHERE ") + column
                                    + QStringLiteral(" = ? ORDER BY vendedor_id"),
                                {text});
    if (!q.isActive()) {
        qvn::reportError(message(descriptionOf(q)));
        return 0;
    }
    if (!q.next()) {
        qvn::reportError(message(kNoRow));
        return 0;
    }
    return q.value(0).isNull() ? 0 : q.value(0).toLongLong();
}

}  // namespace

qint64 busco_Vendedor_id(const QString &usuario)
{
    return userIdWhere(QStringLiteral("usuario"), usuario,
                       fixed(qvn::functionErrorText(QStringLiteral("busco_Vendedor_id"))));
}

qint64 busco_nomyape_id(const QString &nomyape)
{
    return userIdWhere(QStringLiteral("nomyape"), nomyape, [](const QString &d) {
        return QStringLiteral("Error en la Funcion busco_nomyape_id. Descripcion Error: ") + d
            + QStringLiteral("  Comunique el mensaje al Administrador");
    });
}

bool password_de_un_Usuario(const QString &usuario, const QString &password)
{
    QSqlQuery q = qvn::runQuery(
        QStringLiteral("SELECT \"contraseña\" FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"), {usuario});
    if (!q.isActive()) {
        qvn::reportError(qvn::functionErrorText(QStringLiteral("password_de_un_Usuario")));
        return false;
    }
    while (q.next()) {
        if (!q.value(0).isNull() && qvn::verifyPassword(q.value(0).toString(), password))
            return true;
    }
    return false;
}

qvn::CompanyBoxes MetoDatosConfigEmpresa()
{
    qvn::CompanyBoxes boxes;
    auto failed = [](const QString &description) {
        qvn::reportError(QStringLiteral("Error en la <Funcion.MetoDatosConfigEmpresa>. Descripcion: ") + description
                         + QStringLiteral(" Comunique el mensaje al Administrador"));
    };
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT * FROM datosEmpresa ORDER BY rowid"));
    if (!q.isActive()) {
        failed(descriptionOf(q));
        return boxes;
    }
    if (!q.next()) {
        failed(kNoRow);
        return boxes;
    }
    // Box and column position, in the order the boxes are filled.
    const QList<QPair<const char *, int>> order = {
        {"tnom", 1}, {"tdir", 2}, {"ttel", 3}, {"tcuit", 5}, {"ting", 6}, {"tnum", 8}, {"tini", 7}};
    for (const auto &[box, position] : order) {
        const QVariant v = q.value(position);
        if (v.isNull()) {
            failed(kNullValue);
            return boxes;
        }
        boxes.append({QString::fromLatin1(box), v.toString()});
    }
    return boxes;
}

qvn::ChoiceList Todos_usuarios()
{
    qvn::ChoiceList list;
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT usuario FROM Usuarios ORDER BY vendedor_id"));
    if (!q.isActive()) {
        qvn::reportError(qvn::functionErrorText(QStringLiteral("Todos_usuarios")));
        return list;
    }
    const QString logged = qvn::session().usuario;
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name != logged)
            list.entries << name;
    }
    return list;
}

bool EXISTE_USUARIO(const QString &usuario)
{
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT 1 FROM Usuarios WHERE usuario = ?"), {usuario});
    if (!q.isActive()) {
        qvn::reportError(qvn::functionErrorText(QStringLiteral("EXISTE_USUARIO")));
        return false;
    }
    return q.next();
}

qint64 max_Usuario()
{
    QSqlQuery q = qvn::runQuery(QStringLiteral("SELECT max(vendedor_id) FROM Usuarios"));
    if (!q.isActive() || !q.next() || q.value(0).isNull()) {
        qvn::reportError(qvn::functionErrorText(QStringLiteral("max_Usuario")));
        return 0;
    }
    return q.value(0).toLongLong();
}

bool Meto_Usuario(const QString &usuario, qvn::LegacyUser *out)
{
    QSqlQuery q = qvn::runQuery(
        QStringLiteral("SELECT usuario, perfil, nomyape FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"),
        {usuario});
    if (!q.isActive() || !q.next()) {
        qvn::reportError(qvn::functionErrorText(QStringLiteral("Meto_Usuario")));
        return false;
    }
    qvn::LegacyUser user;
    user.usuario = q.value(0).toString();
    switch (q.value(1).toInt()) {
    case 1: user.perfilTexto = QStringLiteral("Administrador"); break;
    case 2: user.perfilTexto = QStringLiteral("Super Usuario"); break;
    case 3: user.perfilTexto = QStringLiteral("Usuario"); break;
    default: break;
    }
    user.nombre = user.usuario;
    user.direccion = q.value(1).toString();
    user.telefono = q.value(2).toString();
    if (out)
        *out = user;
    return true;
}
