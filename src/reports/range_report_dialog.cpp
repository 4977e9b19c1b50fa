#include "reports/range_report_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/errors.h"
#include "reports/report_grid.h"

namespace qvn::reports {

RangeReportDialog::RangeReportDialog(const Texts &texts, const QList<GridColumn> &columns, QWidget *parent)
    : QDialog(parent)
    , reportFile(texts.reportFile)
    , m_texts(texts)
{
    setUpReportDialog(this, texts.objectName, texts.caption);

    auto *title = titleLabel(QStringLiteral("Label1"), texts.title, this);
    tfecha1 = dateBox(QStringLiteral("tfecha1"), this);
    tfecha2 = dateBox(QStringLiteral("tfecha2"), this);
    cvend = pickList(QStringLiteral("cvend"), this);
    cvend->setMinimumWidth(220);

    orderFrame = new QGroupBox(QStringLiteral("Ordenado por:"), this);
    orderFrame->setObjectName(QStringLiteral("Frame1"));
    orderRow = new QHBoxLayout(orderFrame);

    b_requerir = reportButton(QStringLiteral("b_requerir"), QStringLiteral("Requerir"), this);
    bPrint = reportButton(QStringLiteral("bPrint"), QStringLiteral("Imprimir"), this);
    boton_volver = reportButton(QStringLiteral("boton_volver"), QStringLiteral("Salir"), this);

    auto *caption = titleLabel(QStringLiteral("Label5"), texts.gridCaption, this, 1.0);
    Grilla = new ReportGrid(QStringLiteral("Grilla"), this);
    Grilla->setColumns(columns);
    Grilla->setMinimumSize(760, 340);

    auto *filters = new QGridLayout;
    filters->addWidget(reportLabel(QStringLiteral("Label2"), QStringLiteral("Fecha Desde:"), this), 0, 0);
    filters->addWidget(tfecha1, 0, 1);
    filters->addWidget(reportLabel(QStringLiteral("Label3"), QStringLiteral("Fecha Hasta:"), this), 0, 2);
    filters->addWidget(tfecha2, 0, 3);
    filters->addWidget(reportLabel(QStringLiteral("Label4"), QStringLiteral("Vendedor:"), this), 1, 0);
    filters->addWidget(cvend, 1, 1, 1, 3);
    filters->setColumnStretch(4, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(filters);
    left->addWidget(orderFrame);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(b_requerir);
    buttons->addWidget(bPrint);
    buttons->addWidget(boton_volver);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addLayout(top);
    layout->addWidget(caption);
    layout->addWidget(Grilla);

    connect(b_requerir, &QPushButton::clicked, this, [this] { b_requerir_Click(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { bPrint_Click(); });
    connect(boton_volver, &QPushButton::clicked, this, &QDialog::reject);
}

void RangeReportDialog::finishLoad()
{
    // Tab in reading order: dates, seller, the window's order choices, the buttons, the grid.
    QWidget *previous = cvend;
    for (QWidget *w : orderFrame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->focusPolicy() & Qt::TabFocus) {
            setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, b_requerir);
    setTabOrder(b_requerir, bPrint);
    setTabOrder(bPrint, boton_volver);
    setTabOrder(boton_volver, Grilla);
    tfecha1->setFocus();
    centreOnMainWindow(this);
}

std::optional<std::pair<QDate, QDate>> RangeReportDialog::chosenDays() const
{
    return daysOf(tfecha1, tfecha2, m_texts.dateMessage);
}

std::optional<DayRange> RangeReportDialog::chosenRange() const
{
    const auto days = chosenDays();
    if (!days)
        return std::nullopt;
    return dayRange(days->first, days->second);
}

bool RangeReportDialog::ActualizoGrilla(const Query &sql)
{
    return refreshGrid(Grilla, sql, m_texts.gridErrorLabel);
}

bool RangeReportDialog::LlamoCrystal(const Query &sql)
{
    // Only called after ArmoSQL accepted both dates.
    return printReport(reportFile, sql, QStringLiteral("ListadoProductos.LlamoCrystal"),
                       rangeSubtitle(*dateOf(tfecha1), *dateOf(tfecha2), cvend->currentText()));
}

void RangeReportDialog::b_requerir_Click()
{
    if (const auto sql = ArmoSQL(QStringLiteral("ADODC")))
        ActualizoGrilla(*sql);
}

void RangeReportDialog::bPrint_Click()
{
    if (const auto sql = ArmoSQL(QStringLiteral("CRY")))
        LlamoCrystal(*sql);
}

}  // namespace qvn::reports
