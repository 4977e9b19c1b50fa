/*
 * Builds the frame of a report window over a range of days and a seller from the window's texts
 * and grid columns. The constructor lays out the date boxes, the seller list, an empty "Ordenado
 * por:" frame, the three buttons and the grid, with the filters on the left and the buttons on the
 * right. The window fills `orderFrame` through `orderRow` and then calls `finishLoad`, so that its
 * options join the tab order before the window is centred. Row requests reach `statement`, which
 * hands the target to the window's `ArmoSQL`, and the dates are read through `chosenDays`.
 */
#include "reports/range_report_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/report_grid.h"

namespace qvn::reports {

RangeReportDialog::RangeReportDialog(const Texts &texts, const QList<GridColumn> &columns, QWidget *parent)
    : ReportDialog(texts.objectName, texts.caption, parent)
    , m_texts(texts)
{
    reportFile = texts.reportFile;
    auto *heading = title(QStringLiteral("Label1"), texts.title);
    tfecha1 = dateBox(QStringLiteral("tfecha1"));
    tfecha2 = dateBox(QStringLiteral("tfecha2"));
    cvend = chooser(QStringLiteral("cvend"));
    cvend->setMinimumWidth(220);

    orderFrame = new QGroupBox(QStringLiteral("Ordenado por:"), this);
    orderFrame->setObjectName(QStringLiteral("Frame1"));
    orderRow = new QHBoxLayout(orderFrame);

    b_requerir = runButton(QStringLiteral("b_requerir"), QStringLiteral("Requerir"));
    bPrint = runButton(QStringLiteral("bPrint"), QStringLiteral("Imprimir"));
    boton_volver = runButton(QStringLiteral("boton_volver"), QStringLiteral("Salir"));

    auto *caption = title(QStringLiteral("Label5"), texts.gridCaption, 1.0);
    Grilla = grid(QStringLiteral("Grilla"), columns);
    Grilla->setMinimumSize(760, 340);

    auto *filters = new QGridLayout;
    filters->addWidget(label(QStringLiteral("Label2"), QStringLiteral("Fecha Desde:")), 0, 0);
    filters->addWidget(tfecha1, 0, 1);
    filters->addWidget(label(QStringLiteral("Label3"), QStringLiteral("Fecha Hasta:")), 0, 2);
    filters->addWidget(tfecha2, 0, 3);
    filters->addWidget(label(QStringLiteral("Label4"), QStringLiteral("Vendedor:")), 1, 0);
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
    // The window takes the size of its contents, so the grid's minimum of 760x340 sets its size
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addLayout(top);
    layout->addWidget(caption);
    layout->addWidget(Grilla);

    setRunTargets(Grilla, texts.gridErrorLabel);
    connectRunButtons(b_requerir, bPrint, boton_volver);
}

void RangeReportDialog::finishLoad()
{
    // Tab in reading order: dates, seller, the window's order choices, the buttons, the grid.
    QWidget *previous = cvend;
    // Only direct children of the frame, in its child order, that accept tab focus are chained
    // after the seller list, so labels and nested widgets are skipped. With no options, Requerir
    // follows the seller list.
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
    // Centring comes last, once the options have filled the frame and fixed the window's size.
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
    // When either date is rejected, the date message has already been shown and no range is built.
    return dayRange(days->first, days->second);
}

std::optional<Query> RangeReportDialog::statement(Para para)
{
    // Any target other than the grid, such as the print, gets the "CRY" statement.
    return ArmoSQL(para == Para::Grilla ? QStringLiteral("ADODC") : QStringLiteral("CRY"));
}

QString RangeReportDialog::subtitle() const
{
    // Only asked for after ArmoSQL accepted both dates.
    return rangeSubtitle(*dateOf(tfecha1), *dateOf(tfecha2), cvend->currentText());
}

}  // namespace qvn::reports
