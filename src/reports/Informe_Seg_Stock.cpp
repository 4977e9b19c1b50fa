#include "reports/Informe_Seg_Stock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Funciones_usuarios.h"
#include "data/errors.h"
#include "data/products.h"
#include "data/session.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "reports/analysis_subtitle.h"
#include "reports/report_grid.h"
#include "reports/report_window.h"
#include "shell/choices.h"

using qvn::reports::Align;
using qvn::reports::Format;

namespace {

QLabel *label(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *button(const char *name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

const QString kNotWhole = QStringLiteral("El codigo debe ser un numero entero.");

}  // namespace

Informe_Seg_Stock::Informe_Seg_Stock(QWidget *parent)
    : QDialog(parent)
{
    qvn::reports::setUpReportDialog(this, QStringLiteral("Informe_Seg_Stock"),
                                    QStringLiteral("Informe de Seguimiento de Stock"));

    l5 = label("l5", this);
    QFont heading = l5->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    l5->setFont(heading);
    l1 = label("l1", this);
    tcode = new QLineEdit(this);
    tcode->setObjectName(QStringLiteral("tcode"));
    tcode->setFixedWidth(tcode->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000000")) + 16);
    tcode->installEventFilter(this);
    ldesc = label("ldesc", this);
    ldesc->setMinimumWidth(260);
    QFont bold = ldesc->font();
    bold.setBold(true);
    ldesc->setFont(bold);
    l2 = label("l2", this);
    l3 = label("l3", this);
    l4 = label("l4", this);
    tfecha1 = qvn::reports::dateBox(QStringLiteral("tfecha1"), this);
    tfecha2 = qvn::reports::dateBox(QStringLiteral("tfecha2"), this);
    cvend = new QComboBox(this);
    cvend->setObjectName(QStringLiteral("cvend"));
    cvend->setMinimumWidth(220);
    b_requerir = button("b_requerir", this);
    bImpresione = button("bImpresione", this);
    b_salir = button("b_salir", this);

    Grilla = new qvn::reports::ReportGrid(QStringLiteral("Grilla"), this);
    Grilla->setColumns({
        {QStringLiteral("producto_id"), QStringLiteral("Codigo"), Format::Text, 140, Align::Left},
        {QStringLiteral("cant"), QStringLiteral("Cantidad"), Format::Number, 90, Align::Right},
        {QStringLiteral("fecha"), QStringLiteral("Fecha Venta"), Format::Text, 110, Align::Left},
        {QStringLiteral("nomyape"), QStringLiteral("Vendedor"), Format::Text, 220, Align::Left},
    });
    Grilla->horizontalHeader()->setStretchLastSection(true);
    Grilla->setFocusPolicy(Qt::NoFocus);
    Grilla->setMinimumSize(620, 300);

    auto *filters = new QGridLayout;
    filters->addWidget(l1, 0, 0);
    filters->addWidget(tcode, 0, 1);
    filters->addWidget(ldesc, 0, 2, 1, 2);
    filters->addWidget(l2, 1, 0);
    filters->addWidget(tfecha1, 1, 1);
    filters->addWidget(l3, 2, 0);
    filters->addWidget(tfecha2, 2, 1);
    filters->addWidget(l4, 3, 0);
    filters->addWidget(cvend, 3, 1, 1, 2);
    filters->setColumnStretch(3, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b_requerir);
    buttons->addWidget(bImpresione);
    buttons->addWidget(b_salir);
    buttons->addStretch(1);
    filters->addLayout(buttons, 1, 4, 3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(l5, 0, Qt::AlignHCenter);
    layout->addLayout(filters);
    layout->addWidget(Grilla);

    connect(tcode, &QLineEdit::textChanged, this, &Informe_Seg_Stock::tcode_Change);
    connect(b_requerir, &QPushButton::clicked, this, &Informe_Seg_Stock::b_requerir_Click);
    connect(bImpresione, &QPushButton::clicked, this, &Informe_Seg_Stock::bImpresione_Click);
    connect(b_salir, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

void Informe_Seg_Stock::Form_Load()
{
    ldesc->clear();
    idioma();
    fillChoices(cvend, CargoVendedoresCombo6());
}

void Informe_Seg_Stock::idioma()
{
    const bool es = qvn::session().lang == 1;
    l5->setText(es ? QStringLiteral("INFORME DE SEGUIMIENTO DE STOCK") : QStringLiteral("STOCK CONTINUING CONTROL"));
    l1->setText(es ? QStringLiteral("Codigo: ") : QStringLiteral("BarCode: "));
    l2->setText(es ? QStringLiteral("Fecha Desde: ") : QStringLiteral("Date Between: "));
    l3->setText(es ? QStringLiteral("Fecha Hasta: ") : QStringLiteral("Date to: "));
    l4->setText(es ? QStringLiteral("Vendedor: ") : QStringLiteral("UserName: "));
    b_requerir->setText(es ? QStringLiteral("Requerir") : QStringLiteral("Return"));
    bImpresione->setText(es ? QStringLiteral("Imprimir") : QStringLiteral("Print"));
    b_salir->setText(es ? QStringLiteral("Salir") : QStringLiteral("Exit"));
}

void Informe_Seg_Stock::tcode_Change()
{
    const QString text = tcode->text();
    if (!text.isEmpty() && !qvn::parseNumber(text)) {
        if (qvn::session().lang == 1)
            qvn::msgBox(QStringLiteral("Error, Debe insertar un Numero."), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                        QStringLiteral("A T E N C I O N"));
        else
            qvn::msgBox(QStringLiteral("Error, You must enter e Number."), qvn::MsgButtons::Ok,
                        qvn::MsgIcon::Critical, QStringLiteral("A T T E N T I O N"));
        ldesc->clear();
        tcode->clear();   // comes back here with an empty box
    }
    if (tcode->text().isEmpty())
        ldesc->clear();
}

void Informe_Seg_Stock::tcode_Enter()
{
    const QString code = tcode->text();
    if (code.isEmpty()) {
        ldesc->clear();
        return;
    }
    if (!existeCodigo(code))
        return;
    if (const auto description = DescripcionProducto(code))
        ldesc->setText(*description);
}

bool Informe_Seg_Stock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tcode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            tcode_Enter();   // the key goes on to the box
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<qvn::BoundSql> Informe_Seg_Stock::ArmoSQL(Para para)
{
    const auto desde = qvn::reports::dateOf(tfecha1);
    const auto hasta = qvn::reports::dateOf(tfecha2);
    if (!desde || !hasta) {
        qvn::reportError(
            QStringLiteral("Error al introducir una fecha. La fecha ingresada no es valida. Intentelo nuevamente."));
        return std::nullopt;
    }
    // A number that is no whole number can be no product's code: the
    // statement is not run at all.
    std::optional<qint64> product;
    if (!tcode->text().trimmed().isEmpty()) {
        product = qvn::productCodeOf(tcode->text());
        if (!product) {
            qvn::reportError(qvn::reports::moduleError(para == Para::Grilla
                                                            ? QStringLiteral("ListadoProductos.ActualizoGrilla")
                                                            : QStringLiteral("ListadoProductos.LlamoCrystal"),
                                                        kNotWhole));
            return std::nullopt;
        }
    }
    // "Todos" / "All Users" carry no user number: no filter.
    const std::optional<qint64> who = qvn::reports::chosenId(cvend);
    m_desde = *desde;
    m_hasta = *hasta;
    m_vendedor = who ? cvend->currentText() : QString();
    m_codigo = product ? QString::number(*product) : QString();
    return para == Para::Grilla ? qvn::stockTrackingSummary(*desde, *hasta, who, product)
                                : qvn::stockTrackingLines(*desde, *hasta, who, product);
}

void Informe_Seg_Stock::b_requerir_Click()
{
    if (const auto statement = ArmoSQL(Para::Grilla))
        ActualizoGrilla(*statement);
}

void Informe_Seg_Stock::bImpresione_Click()
{
    if (const auto statement = ArmoSQL(Para::Reporte))
        LlamoCrystal(*statement);
}

void Informe_Seg_Stock::ActualizoGrilla(const qvn::BoundSql &statement)
{
    QString error;
    bool ok = false;
    {
        qvn::reports::BusyCursor busy;
        ok = Grilla->refresh({statement.sql, statement.values}, &error);
    }
    if (!ok)
        qvn::reportError(qvn::reports::moduleError(QStringLiteral("ListadoProductos.ActualizoGrilla"), error));
}

void Informe_Seg_Stock::LlamoCrystal(const qvn::BoundSql &statement)
{
    const bool es = qvn::session().lang == 1;
    const QString file = es ? QStringLiteral("listado09.rpt") : QStringLiteral("listeng09.rpt");
    qvn::reports::printReport(file, {statement.sql, statement.values}, QStringLiteral("ListadoProductos.LlamoCrystal"),
                              qvn::analysisSubtitle(qvn::session().lang, m_desde, m_hasta, m_vendedor, m_codigo));
}
