#include "widgets/Funciones_usuarios.h"

#include "data/session.h"
#include "widgets/shown.h"

namespace data = qvn::data;
using qvn::shown;

namespace {

// The first entries the windows add to their lists.
const QString kTodos = QStringLiteral("Todos");
// The first entry of lists where a choice is required.
const QString kSeleccione = QStringLiteral("Seleccione");

QString allUsersEntry()
{
    return qvn::session().lang == 1 ? kTodos : QStringLiteral("All Users");
}

}  // namespace

qvn::ChoiceList CargoRubros() { return shown(data::CargoRubros()); }
qvn::ChoiceList CargoRubros_Aumento() { return shown(data::CargoRubros_Aumento()); }
qvn::ChoiceList CargoRubros_REP() { return shown(data::CargoRubros_REP()); }
qvn::ChoiceList CargoRubros_List_Prod() { return shown(data::CargoRubros_List_Prod(kTodos)); }
qvn::ChoiceList CargoRubrosConfig() { return shown(data::CargoRubrosConfig(kSeleccione)); }

qvn::ChoiceList CargoVendedoresCombo() { return shown(data::CargoVendedoresCombo(allUsersEntry())); }
qvn::ChoiceList CargoVendedoresCombo2() { return shown(data::CargoVendedoresCombo2(kTodos)); }
qvn::ChoiceList CargoVendedoresCombo3() { return shown(data::CargoVendedoresCombo3(kTodos)); }
qvn::ChoiceList CargoVendedoresCombo4() { return shown(data::CargoVendedoresCombo4(kSeleccione)); }
qvn::ChoiceList CargoVendedoresCombo5() { return shown(data::CargoVendedoresCombo5(kTodos)); }
qvn::ChoiceList CargoVendedoresCombo6() { return shown(data::CargoVendedoresCombo6(allUsersEntry())); }

qvn::ChoiceList Todos_usuarios_rep() { return shown(data::Todos_usuarios_rep()); }
qvn::ChoiceList meto_prove() { return shown(data::meto_prove()); }

qint64 Busco_prove(const QString &nombre) { return shown(data::Busco_prove(nombre)); }
QString buscoNombreyApellido(const QString &numero) { return shown(data::buscoNombreyApellido(numero)); }
qint64 busco_Vendedor_id(const QString &usuario) { return shown(data::busco_Vendedor_id(usuario)); }
qint64 busco_nomyape_id(const QString &nomyape) { return shown(data::busco_nomyape_id(nomyape)); }

bool password_de_un_Usuario(const QString &usuario, const QString &password)
{
    return shown(data::password_de_un_Usuario(usuario, password));
}

qvn::CompanyBoxes MetoDatosConfigEmpresa() { return shown(data::MetoDatosConfigEmpresa()); }

// The logged user's login name goes to the data call, which leaves that user out of the list.
qvn::ChoiceList Todos_usuarios() { return shown(data::Todos_usuarios(qvn::session().usuario)); }
bool EXISTE_USUARIO(const QString &usuario) { return shown(data::EXISTE_USUARIO(usuario)); }
qint64 max_Usuario() { return shown(data::max_Usuario()); }

bool Meto_Usuario(const QString &usuario, qvn::LegacyUser *out)
{
    const qvn::Result<qvn::LegacyUser> user = data::Meto_Usuario(usuario);
    // Only the failure text is wrapped in qvn::Done, so shown reports it without needing the user
    // value.
    if (!shown(qvn::Done{user.failure}))
        return false;
    // out is written only on success and may be null when the caller needs only the bool.
    if (out)
        *out = user.value;
    return true;
}
