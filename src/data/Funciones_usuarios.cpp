/*
 * Fills the choice lists of other windows and looks up users, suppliers and company data, each
 * through a statement with bound values. Most lists go through fill, which reads all rows first
 * and pairs the first column (the text) with the second (the number) when the query has one. Each
 * procedure passes a MessageFor that turns a database failure into the text of its Result.
 * Single-value look-ups read only the first row and treat "no row" as 0 or as a failure, depending
 * on the procedure. Nothing here shows a message; callers display the failure.
 */
#include "data/Funciones_usuarios.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/Funciones.h"
#include "db/errors.h"
#include "db/password.h"
#include "db/statement.h"

namespace {

// Jet's words for reading a row that is not there or a Null value.
const QString kNoRow = QStringLiteral("No hay ningun registro activo.");
// kNoRow is returned when a look-up finds no row (userIdWhere, MetoDatosConfigEmpresa); kNullValue
// when a company column is Null.
const QString kNullValue = QStringLiteral("Uso no valido de Null.");

using MessageFor = std::function<QString(const QString &description)>;

// One list filler: the first entry (if any), then the first column of every
// row; the first entry is selected again at the end.
qvn::Result<qvn::ChoiceList> fill(const QString &sql, const QString &firstEntry, const MessageFor &message)
{
    // Declared first so that a failure still hands back an empty list as its value.
    qvn::ChoiceList list;
    const auto rows = qvn::Statement(sql).readAll();
    // On failure nothing is added: the rows are used only once readAll has succeeded as a whole.
    if (!rows)
        return qvn::Result<qvn::ChoiceList>::failed(message(rows.failure), list);
    if (!firstEntry.isEmpty()) {
        list.entries << firstEntry;
        // The invalid id keeps ids in step with entries, so entries[i] and ids[i] belong to the
        // same row.
        list.ids << QVariant();
    }
    // A one-column query gives an invalid id for every row; the Rubros and Usuarios queries used
    // with fill select two columns, so their rows carry the number.
    const bool numbered = rows->fields.size() > 1;
    for (const QVariantList &r : rows->rows) {
        list.entries << r.value(0).toString();
        list.ids << (numbered ? r.value(1) : QVariant());
    }
    // Only a list with a window-given first entry asks for that entry to be selected.
    list.selectFirst = !firstEntry.isEmpty();
    return list;
}

// Drops the database's description, so the user sees only the procedure's fixed message.
MessageFor fixed(const QString &text)
{
    return [text](const QString &) { return text; };
}

const QString kCategories = QStringLiteral("SELECT descripcion, rubro_id FROM Rubros ORDER BY rubro_id");
const QString kActiveSellers = QStringLiteral(
    "SELECT nomyape, vendedor_id FROM Usuarios WHERE activo = 'Si' ORDER BY vendedor_id");

// Unlike fixed, this keeps the database's description inside the procedure's message.
MessageFor sellersMessage(const QString &procedure)
{
    return [procedure](const QString &d) { return qvn::functionErrorText(procedure, d); };
}

}  // namespace

namespace qvn::data {

qvn::Result<qvn::ChoiceList> CargoRubros()
{
    return fill(kCategories, QString(), fixed(qvn::functionErrorText(QStringLiteral("CargoRubros"))));
}

// The only category list whose message shows the database's description, after a fixed prefix.
qvn::Result<qvn::ChoiceList> CargoRubros_Aumento()
{
    return fill(kCategories, QString(),
                [](const QString &d) { return QStringLiteral("Se produjo el siguiente error: ") + d; });
}

qvn::Result<qvn::ChoiceList> CargoRubros_REP()
{
    return fill(kCategories, QString(), fixed(qvn::functionErrorText(QStringLiteral("CargoRubros_REP"))));
}

qvn::Result<qvn::ChoiceList> CargoRubros_List_Prod(const QString &firstEntry)
{
    return fill(kCategories, firstEntry,
                fixed(QStringLiteral("Error en la Funcion.<CargoRubros_List_Prod>. Comunique el mensaje al "
                                     "Administrador")));
}

qvn::Result<qvn::ChoiceList> CargoRubrosConfig(const QString &firstEntry)
{
    return fill(kCategories, firstEntry,
                fixed(qvn::functionErrorText(QStringLiteral("CargoRubrosConfig"))));
}

// All six seller lists run the same query with the same handling of the first entry; only
// CargoVendedoresCombo6 names itself in the message, and the other five report as
// CargoVendedoresCombo.
qvn::Result<qvn::ChoiceList> CargoVendedoresCombo(const QString &firstEntry)
{
    return fill(kActiveSellers, firstEntry, sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::Result<qvn::ChoiceList> CargoVendedoresCombo2(const QString &firstEntry)
{
    return fill(kActiveSellers, firstEntry, sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::Result<qvn::ChoiceList> CargoVendedoresCombo3(const QString &firstEntry)
{
    return fill(kActiveSellers, firstEntry, sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::Result<qvn::ChoiceList> CargoVendedoresCombo4(const QString &firstEntry)
{
    return fill(kActiveSellers, firstEntry,
                sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::Result<qvn::ChoiceList> CargoVendedoresCombo5(const QString &firstEntry)
{
    return fill(kActiveSellers, firstEntry, sellersMessage(QStringLiteral("CargoVendedoresCombo")));
}

qvn::Result<qvn::ChoiceList> CargoVendedoresCombo6(const QString &firstEntry)
{
    return fill(kActiveSellers, firstEntry, sellersMessage(QStringLiteral("CargoVendedoresCombo6")));
}

qvn::Result<qvn::ChoiceList> Todos_usuarios_rep()
{
    // Ordered by login name and then number, so two users with the same name appear in number
    // order.
    return fill(QStringLiteral("SELECT usuario, vendedor_id FROM Usuarios ORDER BY usuario, vendedor_id"), QString(),
                fixed(qvn::functionErrorText(QStringLiteral("Todos_usuarios_rep"))));
}

qvn::Result<qvn::ChoiceList> meto_prove()
{
    qvn::Result<qvn::ChoiceList> list = fill(
        QStringLiteral("SELECT proveedor_nombre, proveedor_id FROM Proveedores WHERE activo = 'Si' ORDER BY proveedor_id"),
        QString(), fixed(qvn::functionErrorText(QStringLiteral("meto_prove"))));
    // Offered once, so that an intake can be stored without a supplier.
    if (list) {
        // Appended after the suppliers and only on success; its id is the number 0, not the
        // invalid id that a window's first entry gets.
        list.value.entries << QString::fromLatin1(qvn::kSinEspecificar);
        list.value.ids << QVariant(0);
    }
    return list;
}

// When several suppliers share the name, the lowest number wins through the ORDER BY. No match
// gives 0, and a failed query gives the procedure's message without the database's reason.
qvn::Result<qint64> Busco_prove(const QString &nombre)
{
    QSqlQuery q = qvn::Statement::run(
        QStringLiteral("SELECT proveedor_id FROM Proveedores WHERE proveedor_nombre = ? ORDER BY proveedor_id"),
        {nombre});
    if (!q.isActive())
        return qvn::Result<qint64>::failed(qvn::functionErrorText(QStringLiteral("Busco_prove")));
    return q.next() ? q.value(0).toLongLong() : 0;
}

qvn::Result<QString> buscoNombreyApellido(const QString &numero)
{
    const QString failure = qvn::functionErrorText(QStringLiteral("buscoNombreyApellido"));
    bool numeric = false;
    // The text is trimmed before conversion, so " 12 " looks up user 12, while "12a" fails before
    // any query runs.
    const qint64 id = numero.trimmed().toLongLong(&numeric);
    if (!numeric)
        return qvn::Result<QString>::failed(failure);
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT nomyape FROM Usuarios WHERE vendedor_id = ?"), {id});
    // A failed query, no such user and a Null name all give the same failure text.
    if (!q.isActive() || !q.next() || q.value(0).isNull())
        return qvn::Result<QString>::failed(failure);
    return q.value(0).toString();
}

namespace {

// The number of the first user whose column equals the text; 0 for Null.
// Fails with `message(description)` when there is no such user or the query fails.
qvn::Result<qint64> userIdWhere(const QString &column, const QString &text, const MessageFor &message)
{
    // Only the column name is joined into the text, and both callers pass a fixed one; the
    // searched value is bound. When several users match, the lowest number is returned.
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT vendedor_id FROM Usuarios WHERE ") + column
                                    + QStringLiteral(" = ? ORDER BY vendedor_id"),
                                {text});
    if (!q.isActive())
        return qvn::Result<qint64>::failed(message(qvn::failureOf(q)));
    // Unlike Busco_prove, a missing user is a failure here, not 0.
    if (!q.next())
        return qvn::Result<qint64>::failed(message(kNoRow));
    return q.value(0).isNull() ? 0 : q.value(0).toLongLong();
}

}  // namespace

qvn::Result<qint64> busco_Vendedor_id(const QString &usuario)
{
    return userIdWhere(QStringLiteral("usuario"), usuario,
                       fixed(qvn::functionErrorText(QStringLiteral("busco_Vendedor_id"))));
}

qvn::Result<qint64> busco_nomyape_id(const QString &nomyape)
{
    // This message includes the database's description, while busco_Vendedor_id's fixed message
    // drops it.
    return userIdWhere(QStringLiteral("nomyape"), nomyape, [](const QString &d) {
        return QStringLiteral("Error en la Funcion busco_nomyape_id. Descripcion Error: ") + d
            + QStringLiteral("  Comunique el mensaje al Administrador");
    });
}

qvn::Result<bool> password_de_un_Usuario(const QString &usuario, const QString &password)
{
    // Every row with that login name is read, in number order.
    const auto rows = qvn::Statement(
        QStringLiteral("SELECT \"contraseña\" FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"), {usuario}).readAll();
    if (!rows)
        return qvn::Result<bool>::failed(qvn::functionErrorText(QStringLiteral("password_de_un_Usuario")));
    for (const QVariantList &r : rows->rows) {
        // Returns true as soon as one stored value verifies; a Null stored value is skipped. It is
        // false when no row verifies or there are no rows.
        if (!r.value(0).isNull() && qvn::verifyPassword(r.value(0).toString(), password))
            return true;
    }
    return false;
}

qvn::Result<qvn::CompanyBoxes> MetoDatosConfigEmpresa()
{
    qvn::CompanyBoxes boxes;
    // Captures boxes by reference, so a failure returns the pairs appended up to that moment; for
    // example, a Null in column 5 returns tnom, tdir and ttel.
    auto failed = [&boxes](const QString &description) {
        return qvn::Result<qvn::CompanyBoxes>::failed(
            QStringLiteral("Error en la <Funcion.MetoDatosConfigEmpresa>. Descripcion: ") + description
                + QStringLiteral(" Comunique el mensaje al Administrador"),
            boxes);
    };
    // SELECT * makes the positions follow the table's column order, and only the first row by
    // rowid is read.
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT * FROM datosEmpresa ORDER BY rowid"));
    if (!q.isActive())
        return failed(qvn::failureOf(q));
    if (!q.next())
        return failed(kNoRow);
    // Box and column position, in the order the boxes are filled.
    const QList<QPair<const char *, int>> order = {
        {"tnom", 1}, {"tdir", 2}, {"ttel", 3}, {"tcuit", 5}, {"ting", 6}, {"tnum", 8}, {"tini", 7}};
    // Columns 0 and 4 are never read. tini (column 7) comes after tnum (column 8) because the
    // boxes are filled in this list's order.
    for (const auto &[box, position] : order) {
        const QVariant v = q.value(position);
        if (v.isNull())
            return failed(kNullValue);
        // Each pair is the box name as text and the column's value as text.
        boxes.append({QString::fromLatin1(box), v.toString()});
    }
    return boxes;
}

qvn::Result<qvn::ChoiceList> Todos_usuarios(const QString &except)
{
    // Only entries are filled here: no ids and no selectFirst.
    qvn::ChoiceList list;
    const auto rows = qvn::Statement(QStringLiteral("SELECT usuario FROM Usuarios ORDER BY vendedor_id")).readAll();
    if (!rows)
        return qvn::Result<qvn::ChoiceList>::failed(qvn::functionErrorText(QStringLiteral("Todos_usuarios")));
    for (const QVariantList &r : rows->rows) {
        const QString name = r.value(0).toString();
        // The comparison is exact and case-sensitive, and every row equal to except is dropped,
        // duplicates included.
        if (name != except)
            list.entries << name;
    }
    return list;
}

qvn::Result<bool> EXISTE_USUARIO(const QString &usuario)
{
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT 1 FROM Usuarios WHERE usuario = ?"), {usuario});
    if (!q.isActive())
        return qvn::Result<bool>::failed(qvn::functionErrorText(QStringLiteral("EXISTE_USUARIO")));
    // True on the first matching row; the comparison of names is left to the database.
    return q.next();
}

qvn::Result<qint64> max_Usuario()
{
    QSqlQuery q = qvn::Statement::run(QStringLiteral("SELECT max(vendedor_id) FROM Usuarios"));
    // An empty Usuarios makes max() Null, which is a failure here, not 0 as in DevuelvoId.
    if (!q.isActive() || !q.next() || q.value(0).isNull())
        return qvn::Result<qint64>::failed(qvn::functionErrorText(QStringLiteral("max_Usuario")));
    return q.value(0).toLongLong();
}

qvn::Result<qvn::LegacyUser> Meto_Usuario(const QString &usuario)
{
    QSqlQuery q = qvn::Statement::run(
        QStringLiteral("SELECT usuario, perfil, nomyape FROM Usuarios WHERE usuario = ? ORDER BY vendedor_id"),
        {usuario});
    // When several rows share the login name, the one with the lowest number is used.
    if (!q.isActive() || !q.next())
        return qvn::Result<qvn::LegacyUser>::failed(qvn::functionErrorText(QStringLiteral("Meto_Usuario")));
    qvn::LegacyUser user;
    user.usuario = q.value(0).toString();
    // Only profile codes 1 to 3 get a name; any other code, including a Null read as 0, leaves
    // perfilTexto empty.
    switch (q.value(1).toInt()) {
    case 1: user.perfilTexto = QStringLiteral("Administrador"); break;
    case 2: user.perfilTexto = QStringLiteral("Super Usuario"); break;
    case 3: user.perfilTexto = QStringLiteral("Usuario"); break;
    default: break;
    }
    user.nombre = user.usuario;
    // For example, perfil 3 gives perfilTexto "Usuario" and direccion "3", and telefono holds
    // nomyape.
    user.direccion = q.value(1).toString();
    user.telefono = q.value(2).toString();
    return user;
}

}  // namespace qvn::data
