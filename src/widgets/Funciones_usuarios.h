#pragma once
// The shared look-ups and list fillers as windows call them: each runs the
// data procedure of the same name (data/Funciones_usuarios.h) and shows its
// failure in the error dialog, then hands back what it read (the entries
// gathered, 0, "", false).
#include "data/Funciones_usuarios.h"

// Categories (every row of Rubros, by number).
qvn::ChoiceList CargoRubros();             // product window: no first entry
qvn::ChoiceList CargoRubros_Aumento();     // mass price change: no first entry
qvn::ChoiceList CargoRubros_REP();         // general sales report: no first entry
qvn::ChoiceList CargoRubros_List_Prod();   // product list: "Todos"
qvn::ChoiceList CargoRubrosConfig();       // advanced configuration: "Seleccione"

// Active sellers' full names.
qvn::ChoiceList CargoVendedoresCombo();    // employee report: "Todos" (language 1) / "All Users"
qvn::ChoiceList CargoVendedoresCombo2();   // cash-close totals: "Todos"
qvn::ChoiceList CargoVendedoresCombo3();   // general sales report (both combos): "Todos"
qvn::ChoiceList CargoVendedoresCombo4();   // profit by seller: "Seleccione"
qvn::ChoiceList CargoVendedoresCombo5();   // sales list: "Todos"
qvn::ChoiceList CargoVendedoresCombo6();   // stock tracking: "Todos" (language 1) / "All Users"

// Every user's login name, active or not, in name order.
qvn::ChoiceList Todos_usuarios_rep();
// Active suppliers' names, then "SIN ESPECIFICAR" once, for the stock intake.
qvn::ChoiceList meto_prove();

// The supplier's number for a name (case ignored), 0 when there is none.
qint64 Busco_prove(const QString &nombre);

// The full name of a user number; "" (after the message) when there is none.
QString buscoNombreyApellido(const QString &numero);
// A user's number from the login name or from the full name (case ignored);
// 0 (after the message) when no user has it.
qint64 busco_Vendedor_id(const QString &usuario);
qint64 busco_nomyape_id(const QString &nomyape);

// True when a user with that login name has exactly that password.
bool password_de_un_Usuario(const QString &usuario, const QString &password);

// The company data for the basic configuration's boxes; after a failure only
// the pairs read before it.
qvn::CompanyBoxes MetoDatosConfigEmpresa();

// Legacy user window.
qvn::ChoiceList Todos_usuarios();          // login names except the logged user's
bool EXISTE_USUARIO(const QString &usuario);
qint64 max_Usuario();                      // highest user number, without adding 1
bool Meto_Usuario(const QString &usuario, qvn::LegacyUser *out);
