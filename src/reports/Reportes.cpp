/*
 * Builds the reports window and runs its reports. Each button first turns its day, month and year
 * boxes into a date through dayOf, which shows the date message on failure so the handler only
 * returns. Some handlers then refill a work table, wait a fixed pause, and print a report file
 * under a subtitle. ejecutoConsulta2 reads cusu into filtro_vendedor, and the same handler reads
 * that filter again for its subtitle. m_refilled is cleared at the start of each refilling query
 * and set only after a successful refill; the handlers check it before using the dates returned.
 */
#include "reports/Reportes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "widgets/Funciones_usuarios.h"
#include "data/various_reports.h"
#include "widgets/venta.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "reports/Reporte_Ventas_Bruto.h"
#include "reports/report_window.h"
#include "widgets/choices.h"
#include "widgets/error_box.h"
#include "widgets/shown.h"

namespace {

// The one text dayOf shows for any typed day that is not a date.
const QString kDateMessage = QStringLiteral(
    "Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente.");

// A function-local static: it is built on first use and shared by every window, so setPause
// changes the waits of all later reports. By default it blocks the calling thread for the given
// milliseconds.
Reportes::Pause &pauseHook()
{
    static Reportes::Pause pause = [](int ms) { QThread::msleep(ms); };
    return pause;
}

void pause(int ms)
{
    // An empty function, as from setPause({}), makes pause do nothing instead of throwing
    // std::bad_function_call.
    if (pauseHook())
        pauseHook()(ms);
}

// The day of three boxes, or nothing after the date message.
std::optional<QDate> dayOf(const QComboBox *d, const QComboBox *m, const QComboBox *y)
{
    // The message is shown here once, so callers only need to return on an empty result.
    const std::optional<QDate> day = qvn::dayFromParts(d->currentText(), m->currentText(), y->currentText());
    if (!day)
        error_box::mostrar(kDateMessage);
    return day;
}

// An editable box shows the text; the entry of that text, when listed, is
// the one chosen (and highlighted when the list opens).
void showText(QComboBox *box, const QString &text)
{
    // When the text is not an entry (for example a year past the listed ones), the current index
    // stays as it was. setEditText still shows the text, and currentText then returns it.
    const int i = box->findText(text, Qt::MatchExactly);
    if (i >= 0)
        box->setCurrentIndex(i);
    box->setEditText(text);
}

QString reportPath(const QString &file)
{
    // For example, with the program in /opt/app the file is /opt/app/Reportes/Caja2.rpt, and on
    // Windows the path uses backslashes.
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/Reportes/") + file);
}

}  // namespace

Reportes::Reportes(QWidget *parent)
    // A resizable dialog: the frame's caption and modality only.
    : ReportDialog(QStringLiteral("Reportes"), QStringLiteral("Reportes"), parent, false)
{
    // The boxes must exist before Form_Load fills them, so the layout is built first.
    buildLayout();
    Form_Load();
}

void Reportes::setPause(Pause p)
{
    pauseHook() = std::move(p);
}

void Reportes::mostrar(QWidget *owner)
{
    openOnce<Reportes>(owner, Centre::Screen);
}

void Reportes::buildLayout()
{
    // Buttons as wide as their text; day, month and year typed or picked.
    auto button = [this](const char *name, const QString &text) {
        return runButton(QString::fromLatin1(name), text, 0);
    };
    auto combo = [this](const char *name, int chars) { return typedChooser(QString::fromLatin1(name), chars); };
    auto text = [this](const QString &words) { return label(QString(), words); };
    // Day, month and year boxes in one row.
    auto dateRow = [&](QComboBox *d, QComboBox *m, QComboBox *y) {
        auto *row = new QHBoxLayout;
        row->addWidget(d);
        row->addWidget(text(QStringLiteral("/")));
        row->addWidget(m);
        row->addWidget(text(QStringLiteral("/")));
        row->addWidget(y);
        row->addStretch(1);
        return row;
    };

    ltitulo = title(QStringLiteral("ltitulo"), QStringLiteral("Z O N A   D E   R E P O R T E S"));
    ltitulo->setAlignment(Qt::AlignCenter);
    lnota = label(QStringLiteral("lnota"), QStringLiteral("Atencion: para que un Total figure en el Reporte primero se "
                                                          "debera realizar el cierre de caja correspondiente."));
    lnota->setWordWrap(true);

    cdia = combo("cdia", 2);
    cmes = combo("cmes", 2);
    cano = combo("cano", 4);
    cusu = combo("cusu", 16);
    cdia2 = combo("cdia2", 2);
    cmes2 = combo("cmes2", 2);
    cano2 = combo("cano2", 4);
    cdia3 = combo("cdia3", 2);
    cmes3 = combo("cmes3", 2);
    cano3 = combo("cano3", 4);
    cdia4 = combo("cdia4", 2);
    cmes4 = combo("cmes4", 2);
    cano4 = combo("cano4", 4);
    b2 = button("b2", QStringLiteral("Requerir"));
    banu = button("banu", QStringLiteral("Anulados"));
    Requerir2 = button("Requerir2", QStringLiteral("Requerir"));
    Requerir3 = button("Requerir3", QStringLiteral("Requerir"));
    detalle_bruto = button("detalle_bruto", QStringLiteral("Requerir"));
    rep_other = button("rep_other", QStringLiteral("Reporte Totalizadoras"));
    boton_volver = button("boton_volver", QStringLiteral("Salir"));

    auto *daySales = new QGroupBox(QStringLiteral("1.2 - DETALLE VENTAS DIARIAS"), this);
    auto *g1 = new QGridLayout(daySales);
    g1->addWidget(text(QStringLiteral("Fecha:")), 0, 0);
    g1->addLayout(dateRow(cdia, cmes, cano), 0, 1);
    g1->addWidget(text(QStringLiteral("Usuario:")), 1, 0);
    g1->addWidget(cusu, 1, 1);
    auto *g1Buttons = new QHBoxLayout;
    g1Buttons->addStretch(1);
    g1Buttons->addWidget(b2);
    g1Buttons->addWidget(banu);
    g1->addLayout(g1Buttons, 2, 0, 1, 2);

    auto *dayTotals = new QGroupBox(QStringLiteral("1.2 - TOTALES de Cierre de Caja por Dia"), this);
    auto *g2 = new QGridLayout(dayTotals);
    g2->addWidget(text(QStringLiteral("Fecha:")), 0, 0);
    g2->addLayout(dateRow(cdia2, cmes2, cano2), 0, 1);
    g2->addWidget(Requerir2, 1, 1, Qt::AlignRight);

    auto *rangeTotals = new QGroupBox(QStringLiteral("1.2 - TOTALES de Cierre de Caja por Fechas"), this);
    auto *g3 = new QGridLayout(rangeTotals);
    g3->addWidget(text(QStringLiteral("Fecha Inicial:")), 0, 0);
    g3->addLayout(dateRow(cdia3, cmes3, cano3), 0, 1);
    g3->addWidget(text(QStringLiteral("Fecha Final:")), 1, 0);
    g3->addLayout(dateRow(cdia4, cmes4, cano4), 1, 1);
    g3->addWidget(Requerir3, 2, 1, Qt::AlignRight);

    auto *profit = new QGroupBox(QStringLiteral("1.3 - DETALLE de ventas diario"), this);
    auto *g4 = new QHBoxLayout(profit);
    g4->addWidget(text(QStringLiteral("Detalle total de ventas por dia, y usuarios")), 1);
    g4->addWidget(detalle_bruto);

    // The invoice search group is built as a child of fra_factura. Turning off auto-default keeps
    // Enter in the dialog from pressing b1.
    fra_factura = new QGroupBox(QStringLiteral("1.1 - Busqueda de Factura Anterior"), this);
    fra_factura->setObjectName(QStringLiteral("fra_factura"));
    venta_id = new QLineEdit(fra_factura);
    venta_id->setObjectName(QStringLiteral("venta_id"));
    venta_id->setMaxLength(6);
    b1 = new QPushButton(QStringLiteral("Requerir"), fra_factura);
    b1->setObjectName(QStringLiteral("b1"));
    b1->setAutoDefault(false);
    auto *g0 = new QHBoxLayout(fra_factura);
    g0->addWidget(new QLabel(QStringLiteral("Nº Factura"), fra_factura));
    g0->addWidget(venta_id);
    g0->addWidget(b1);
    fra_factura->setVisible(false);

    connect(b2, &QPushButton::clicked, this, &Reportes::b2_Click);
    connect(banu, &QPushButton::clicked, this, &Reportes::banu_Click);
    connect(Requerir2, &QPushButton::clicked, this, &Reportes::Requerir2_Click);
    connect(Requerir3, &QPushButton::clicked, this, &Reportes::Requerir3_Click);
    connect(detalle_bruto, &QPushButton::clicked, this, &Reportes::detalle_bruto_Click);
    connect(rep_other, &QPushButton::clicked, this, &QDialog::reject);
    connect(boton_volver, &QPushButton::clicked, this, &QDialog::reject);
    connect(b1, &QPushButton::clicked, this, &Reportes::b1_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(rep_other);
    buttons->addStretch(1);
    buttons->addWidget(boton_volver);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ltitulo);
    layout->addWidget(fra_factura);
    layout->addWidget(daySales);
    layout->addWidget(dayTotals);
    layout->addWidget(rangeTotals);
    layout->addWidget(profit);
    layout->addWidget(lnota);
    layout->addLayout(buttons);
}

void Reportes::Form_Load()
{
    // Today is read once, so all four groups start on the same day even if midnight passes
    // meanwhile.
    const QDate today = QDate::currentDate();
    // Every day box lists 1 to 31 whatever the month; an impossible day such as 31/2 is rejected
    // later by dayOf.
    for (QComboBox *d : {cdia, cdia2, cdia3, cdia4})
        for (int i = 1; i <= 31; ++i)
            d->addItem(QString::number(i));
    for (QComboBox *m : {cmes, cmes2, cmes3, cmes4})
        for (int i = 1; i <= 12; ++i)
            m->addItem(QString::number(i));
    for (QComboBox *y : {cano, cano2, cano3, cano4})
        y->addItems({QStringLiteral("2004"), QStringLiteral("2005")});
    // Today, also when this year is not among the entries.
    for (QComboBox *d : {cdia, cdia2, cdia3, cdia4})
        showText(d, QString::number(today.day()));
    for (QComboBox *m : {cmes, cmes2, cmes3, cmes4})
        showText(m, QString::number(today.month()));
    for (QComboBox *y : {cano, cano2, cano3, cano4})
        showText(y, QString::number(today.year()));
    cusu->addItem(QStringLiteral("Todos"));
    fillChoices(cusu, Todos_usuarios_rep());
    showText(cusu, QStringLiteral("Todos"));
}

void Reportes::ejecutoConsulta2()
{
    const QString login = cusu->currentText();
    if (login == QLatin1String("Todos"))
        filtro_vendedor.reset();
    else
        filtro_vendedor = busco_Vendedor_id(login);
}

std::optional<QDate> Reportes::ejecutoConsulta_Anu()
{
    // Cleared before anything can fail, so a bad date leaves it false for banu_Click to see.
    m_refilled = false;
    // The day first, as for the day's sales: a day that is not a date stops
    // here, before the user is looked up.
    const std::optional<QDate> day = dayOf(cdia, cmes, cano);
    if (!day)
        return std::nullopt;
    ejecutoConsulta2();
    // shown reports a failed refill to the user; m_refilled is true only when the refill
    // succeeded.
    m_refilled = qvn::shown(qvn::ejecutoConsulta_Anu(*day, filtro_vendedor));
    return day;
}

std::optional<std::pair<QDate, QDate>> Reportes::ejecutoConsulta3()
{
    // Cleared first for the same reason as in ejecutoConsulta_Anu: Requerir3_Click reads it after
    // an early return.
    m_refilled = false;
    const std::optional<QDate> first = dayOf(cdia3, cmes3, cano3);
    if (!first)
        return std::nullopt;
    // The end date is checked only after the start date is valid, so at most one date message
    // shows. Their order is not compared.
    const std::optional<QDate> last = dayOf(cdia4, cmes4, cano4);
    if (!last)
        return std::nullopt;
    m_refilled = qvn::shown(qvn::ejecutoConsulta3(*first, *last));
    return std::pair{*first, *last};
}

void Reportes::b2_Click()
{
    const std::optional<QDate> day = dayOf(cdia, cmes, cano);
    if (!day)
        return;
    ejecutoConsulta2();
    // Shows the full path of the report file in a message box before the report runs.
    qvn::msgBox(reportPath(QStringLiteral("Caja2.rpt")));
    pause(800);
    const QString seller = filtro_vendedor ? cusu->currentText() : QString();
    print(QStringLiteral("Caja2.rpt"), qvn::daySalesSql(*day, filtro_vendedor),
                              QStringLiteral("Reportes.b2_Click"),
                              qvn::reports::rangeSubtitle(*day, *day, seller));
}

void Reportes::banu_Click()
{
    // m_refilled is true only after a valid date and a successful refill, so day holds a value
    // whenever it is used below.
    const std::optional<QDate> day = ejecutoConsulta_Anu();
    if (!m_refilled)
        return;
    pause(800);
    // No statement is passed; the report reads the work table ejecutoConsulta_Anu has just
    // refilled.
    print(QStringLiteral("anulaoo.rpt"), {}, QStringLiteral("Reportes.banu_Click"),
                              QStringLiteral("Ventas del ") + qvn::dateText(*day)
                                  + (filtro_vendedor ? QStringLiteral(", Usuario: ") + cusu->currentText()
                                                     : QString()));
}

void Reportes::Requerir2_Click()
{
    const std::optional<QDate> day = dayOf(cdia2, cmes2, cano2);
    if (!day)
        return;
    pause(800);
    // The day's closing totals are refilled into the work table; on failure shown has already
    // reported it and nothing prints.
    if (!qvn::shown(qvn::refillDayClosingTotals(*day)))
        return;
    pause(800);
    print(QStringLiteral("turnos.rpt"), {}, QStringLiteral("Reportes.Requerir2_Click"),
                              qvn::reports::rangeSubtitle(*day, *day));
}

void Reportes::Requerir3_Click()
{
    // days holds both dates whenever m_refilled is true, which the check below relies on.
    const auto days = ejecutoConsulta3();
    if (!m_refilled)
        return;
    pause(1000);
    print(QStringLiteral("cierre.rpt"), {}, QStringLiteral("Reportes.Requerir3_Click"),
                              qvn::reports::rangeSubtitle(days->first, days->second));
}

void Reportes::detalle_bruto_Click()
{
    // A dialog on the stack: runModal blocks until it closes, and it is destroyed when this method
    // returns.
    Reporte_Ventas_Bruto profit(this);
    profit.adjustSize();
    // Centres the dialog over this window. For example, a window centred at (500,400) and a
    // 300x200 dialog give a top-left corner of (351,301), since QRect::center of a 300x200 rect is
    // (149,99).
    profit.move(geometry().center() - profit.rect().center());
    qvn::runModal(profit);
}

void Reportes::b1_Click()
{
    // Valid numbers run from 1 up to, but not including, MAX_venta(). Empty or non-numeric text
    // such as "abc", and "0", show the error.
    const std::optional<double> number = qvn::parseNumber(venta_id->text());
    if (!number || *number < 1 || *number >= MAX_venta()) {
        qvn::msgBox(QStringLiteral("Error el numero de Venta no es valido."), qvn::MsgButtons::Ok,
                    qvn::MsgIcon::Critical, QStringLiteral("Error."));
        return;
    }
    // The ticket view of a past sale is not provided: the group stays hidden.
}
