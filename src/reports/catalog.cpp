// The report file names the program knows and the layout of each. A name
// that is not listed here is a missing report: the window says so.
//
// To add a report: write `Layout <name>()` in layouts/<name>.cpp (see
// layouts/listado01.cpp), declare it in its section below and list it in the
// table (names in lower case: the look-up ignores case). Each group of
// windows keeps its own section.
#include <QHash>

#include "reports/report.h"

namespace qvn::reports::layouts {

// Product list, sales list, cash-close totals, invoice.
Layout listado01();
Layout listado04();
Layout listado03();
Layout facado07();

// Profit, employee activity, stock tracking.
Layout listado02();
Layout listeng02();
Layout listado09();
Layout listeng09();

// General sales report and various reports.
Layout caja2();
Layout listado05();
Layout listado10();
Layout listado06();
Layout anulaoo();
Layout turnos();
Layout cierre();

}  // namespace qvn::reports::layouts

namespace qvn::reports {

namespace {

using Factory = Layout (*)();

const QHash<QString, Factory> &catalog()
{
    static const QHash<QString, Factory> table = {
        // Product list, sales list, cash-close totals, invoice.
        {QStringLiteral("listado01.rpt"), &layouts::listado01},
        {QStringLiteral("listado04.rpt"), &layouts::listado04},
        {QStringLiteral("listado03.rpt"), &layouts::listado03},
        {QStringLiteral("facado07.rpt"), &layouts::facado07},

        // Profit, employee activity, stock tracking.
        {QStringLiteral("listado02.rpt"), &layouts::listado02},
        {QStringLiteral("listeng02.rpt"), &layouts::listeng02},
        {QStringLiteral("listado09.rpt"), &layouts::listado09},
        {QStringLiteral("listeng09.rpt"), &layouts::listeng09},

        // General sales report and various reports.
        {QStringLiteral("caja2.rpt"), &layouts::caja2},
        {QStringLiteral("listado05.rpt"), &layouts::listado05},
        {QStringLiteral("listado10.rpt"), &layouts::listado10},
        {QStringLiteral("listado06.rpt"), &layouts::listado06},
        {QStringLiteral("anulaoo.rpt"), &layouts::anulaoo},
        {QStringLiteral("turnos.rpt"), &layouts::turnos},
        {QStringLiteral("cierre.rpt"), &layouts::cierre},
    };
    return table;
}

}  // namespace

std::optional<Layout> findLayout(const QString &name)
{
    const Factory f = catalog().value(name.trimmed().toLower());
    if (!f)
        return std::nullopt;
    return f();
}

QStringList layoutNames()
{
    QStringList names = catalog().keys();
    names.sort();
    return names;
}

}  // namespace qvn::reports
