#pragma once
// Shared look-ups of users, suppliers and categories, and the choice lists
// that other windows show (sellers, categories, users, suppliers).
//
// The list fillers return the entries; the window puts them into its own
// combo box or list (see widgets/choices.h). Each returns a Result whose
// failure is the procedure's message; windows call the procedures of the
// same name in widgets/Funciones_usuarios.h, which show it.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/errors.h"

namespace qvn {

struct ChoiceList {
    QStringList entries;        // in the order they are added
    bool selectFirst = false;   // afterwards the first entry is shown and selected
    // The row number behind each entry (rubro_id, vendedor_id, proveedor_id),
    // in step with `entries`; invalid for an added entry such as "Todos" or
    // "Seleccione". Windows keep it as item data and bind it, never the name.
    QList<QVariant> ids;
};

// The supplier entry meaning "no supplier" (number 0) in the stock intake.
inline constexpr const char *kSinEspecificar = "SIN ESPECIFICAR";

// The company row for the basic configuration: (box name, text) pairs in the
// order they are filled; after a failure only the pairs read before it.
using CompanyBoxes = QList<QPair<QString, QString>>;

// What the legacy user window shows of a user. The password is never shown.
struct LegacyUser {
    QString usuario;
    QString perfilTexto;   // "Administrador", "Super Usuario", "Usuario" or ""
    QString nombre;        // login name again (the legacy layout's first name)
    QString apellido;      // always empty: that position holds the password
    QString direccion;     // profile code
    QString telefono;      // full name
};

}  // namespace qvn

namespace qvn::data {

// Categories (every row of Rubros, by number). The lists with a first entry
// get it from the window (its "Todos", "All Users" or "Seleccione"), ahead
// of the rows and selected.
qvn::Result<qvn::ChoiceList> CargoRubros();           // product window
qvn::Result<qvn::ChoiceList> CargoRubros_Aumento();   // mass price change
qvn::Result<qvn::ChoiceList> CargoRubros_REP();       // general sales report
qvn::Result<qvn::ChoiceList> CargoRubros_List_Prod(const QString &firstEntry);   // product list
qvn::Result<qvn::ChoiceList> CargoRubrosConfig(const QString &firstEntry);       // advanced configuration

// Active sellers' full names, after the window's first entry.
qvn::Result<qvn::ChoiceList> CargoVendedoresCombo(const QString &firstEntry);    // employee report
qvn::Result<qvn::ChoiceList> CargoVendedoresCombo2(const QString &firstEntry);   // cash-close totals
qvn::Result<qvn::ChoiceList> CargoVendedoresCombo3(const QString &firstEntry);   // general sales report
qvn::Result<qvn::ChoiceList> CargoVendedoresCombo4(const QString &firstEntry);   // profit by seller
qvn::Result<qvn::ChoiceList> CargoVendedoresCombo5(const QString &firstEntry);   // sales list
qvn::Result<qvn::ChoiceList> CargoVendedoresCombo6(const QString &firstEntry);   // stock tracking

// Every user's login name, active or not, in name order.
qvn::Result<qvn::ChoiceList> Todos_usuarios_rep();
// Active suppliers' names, then "SIN ESPECIFICAR" once, for the stock intake.
qvn::Result<qvn::ChoiceList> meto_prove();

// The supplier's number for a name (case ignored), 0 when there is none.
qvn::Result<qint64> Busco_prove(const QString &nombre);

// The full name of a user number; a failure when there is none.
qvn::Result<QString> buscoNombreyApellido(const QString &numero);
// A user's number from the login name or from the full name (case ignored);
// a failure ("No hay ningun registro activo.") when no user has it.
qvn::Result<qint64> busco_Vendedor_id(const QString &usuario);
qvn::Result<qint64> busco_nomyape_id(const QString &nomyape);

// True when a user with that login name has exactly that password.
qvn::Result<bool> password_de_un_Usuario(const QString &usuario, const QString &password);

// The company data for the basic configuration's boxes.
qvn::Result<qvn::CompanyBoxes> MetoDatosConfigEmpresa();

// Legacy user window.
qvn::Result<qvn::ChoiceList> Todos_usuarios(const QString &except);   // login names but `except`
qvn::Result<bool> EXISTE_USUARIO(const QString &usuario);
qvn::Result<qint64> max_Usuario();                      // highest user number, without adding 1
qvn::Result<qvn::LegacyUser> Meto_Usuario(const QString &usuario);

}  // namespace qvn::data
