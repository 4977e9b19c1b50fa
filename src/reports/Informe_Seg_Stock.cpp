/*
 * Builds the stock-tracking dialog on LanguageReportDialog, with a product-code box placed before
 * the base's dates, seller list and buttons. Each change to the box is checked, and a non-number
 * is cleared; pressing Enter looks the code up and shows its description beside it. ArmoSQL
 * validates the dates and the code and remembers them for subtitle. It gives the per-day summary
 * for the grid or the detailed lines for printing. The m_ fields stay empty until the first
 * accepted request.
 */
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

#include "widgets/Funciones_usuarios.h"
#include "data/analysis_reports.h"
#include "db/errors.h"
#include "widgets/products.h"
#include "data/session.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "reports/analysis_subtitle.h"
#include "reports/report_grid.h"
#include "reports/report_window.h"
#include "widgets/choices.h"

using namespace qvn::reports;

namespace {

// This is reported when the code box holds a number that productCodeOf cannot turn into a whole
// code.
const QString kNotWhole = QStringLiteral("El codigo debe ser un numero entero.");

}  // namespace

Informe_Seg_Stock::Informe_Seg_Stock(QWidget *parent)
    : LanguageReportDialog({QStringLiteral("Informe_Seg_Stock"), QStringLiteral("Informe de Seguimiento de Stock"),
                            QStringLiteral("listado09.rpt"), QStringLiteral("listeng09.rpt")},
                           {
                               {QStringLiteral("producto_id"), QStringLiteral("Codigo"), Format::Text, 140, Align::Left},
                               {QStringLiteral("cant"), QStringLiteral("Cantidad"), Format::Number, 90, Align::Right},
                               {QStringLiteral("fecha"), QStringLiteral("Fecha Venta"), Format::Text, 110, Align::Left},
                               {QStringLiteral("nomyape"), QStringLiteral("Vendedor"), Format::Text, 220, Align::Left},
                           },
                           parent)
{
    l5 = title(QStringLiteral("l5"), QString());
    l1 = label(QStringLiteral("l1"), QString());
    tcode = new QLineEdit(this);
    tcode->setObjectName(QStringLiteral("tcode"));
    // The box has room for sixteen digits plus 16 pixels of frame.
    tcode->setFixedWidth(tcode->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000000")) + 16);
    // This lets eventFilter see the Enter key when it is pressed in the code box.
    tcode->installEventFilter(this);
    ldesc = title(QStringLiteral("ldesc"), QString(), 1.0);
    ldesc->setMinimumWidth(260);
    // The grid cannot take keyboard focus.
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
    // The buttons stand beside the date and seller rows, starting at row 1.
    filters->addLayout(buttons, 1, 4, 3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(l5, 0, Qt::AlignHCenter);
    layout->addLayout(filters);
    layout->addWidget(Grilla);

    connect(tcode, &QLineEdit::textChanged, this, &Informe_Seg_Stock::tcode_Change);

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
    const bool es = spanish();
    l5->setText(es ? QStringLiteral("INFORME DE SEGUIMIENTO DE STOCK") : QStringLiteral("STOCK CONTINUING CONTROL"));
    l1->setText(es ? QStringLiteral("Codigo: ") : QStringLiteral("BarCode: "));
    sharedTexts();
}

void Informe_Seg_Stock::tcode_Change()
{
    const QString text = tcode->text();
    // For example, with "12a" parseNumber fails, the message shows and both boxes are cleared; an
    // empty box is left alone by this test.
    if (!text.isEmpty() && !qvn::parseNumber(text)) {
        if (spanish())
            qvn::msgBox(QStringLiteral("Error, Debe insertar un Numero."), qvn::MsgButtons::Ok, qvn::MsgIcon::Critical,
                        QStringLiteral("A T E N C I O N"));
        else
            qvn::msgBox(QStringLiteral("Error, You must enter e Number."), qvn::MsgButtons::Ok,
                        qvn::MsgIcon::Critical, QStringLiteral("A T T E N T I O N"));
        ldesc->clear();
        tcode->clear();   // comes back here with an empty box
    }
    // This covers a box emptied by hand as well as one emptied by the clear above.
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
    // An unknown code, or a lookup that gives no answer, leaves the description as it was.
    if (!existeCodigo(code).value_or(false))
        return;
    if (const auto description = DescripcionProducto(code))
        ldesc->setText(*description);
}

bool Informe_Seg_Stock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tcode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Enter key and the keypad Enter key count.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            tcode_Enter();   // the key goes on to the box
    }
    // The base filter's answer decides whether the event stops here.
    return QDialog::eventFilter(watched, event);
}

std::optional<Query> Informe_Seg_Stock::ArmoSQL(Para para)
{
    const auto days = chosenDays();
    if (!days)
        return std::nullopt;
    // A number that is no whole number can be no product's code: the
    // statement is not run at all.
    std::optional<qint64> product;
    // A blank or all-space box means every product.
    if (!tcode->text().trimmed().isEmpty()) {
        product = qvn::productCodeOf(tcode->text());
        if (!product) {
            // The error names either the grid refresh or the printed report, depending on para.
            qvn::reportError(moduleError(para == Para::Grilla ? QStringLiteral("ListadoProductos.ActualizoGrilla")
                                                              : QStringLiteral("ListadoProductos.LlamoCrystal"),
                                         kNotWhole));
            return std::nullopt;
        }
    }
    // "Todos" / "All Users" carry no user number: no filter.
    const std::optional<qint64> who = chosenId(cvend);
    // These are stored only after both the dates and the code pass, so a refused request keeps the
    // previous subtitle.
    m_desde = days->first;
    m_hasta = days->second;
    m_vendedor = who ? cvend->currentText() : QString();
    // The code is stored as the parsed number prints, not as it was typed.
    m_codigo = product ? QString::number(*product) : QString();
    // Only the printed lines take the session language.
    return para == Para::Grilla ? qvn::stockTrackingSummary(m_desde, m_hasta, who, product)
                                : qvn::stockTrackingLines(m_desde, m_hasta, who, product, qvn::session().lang);
}

QString Informe_Seg_Stock::subtitle() const
{
    return qvn::analysisSubtitle(qvn::session().lang, m_desde, m_hasta, m_vendedor, m_codigo);
}
