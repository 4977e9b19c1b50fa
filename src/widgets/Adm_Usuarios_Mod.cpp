#include "widgets/Adm_Usuarios_Mod.h"

#include "widgets/shown.h"

namespace {

// Hands the reason to the caller when it asked for it, or shows it.
template <typename T>
T answered(qvn::Result<T> result, const QString &procedure, QString *error)
{
    if (error)
        *error = result.failure;
    else if (!result)
        qvn::reportError(qvn::functionErrorText(procedure, result.failure));
    return result.value;
}

}  // namespace

bool ExisteRegistro(const QString &sql, const QVariantList &values, QString *error)
{
    return answered(qvn::data::ExisteRegistro(sql, values), QStringLiteral("ExisteRegistro"), error);
}

qint64 DevuelvoId(const QString &sql, const QVariantList &values, QString *error)
{
    return answered(qvn::data::DevuelvoId(sql, values), QStringLiteral("DevuelvoId"), error);
}
