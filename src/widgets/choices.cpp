/*
 * Copies the results of the shared look-ups into a window's combo boxes, list widgets and named
 * text boxes. Every function returns at once on a null control.
 */
#include "widgets/choices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

void fillChoices(QComboBox *combo, const qvn::ChoiceList &list)
{
    if (!combo)
        return;
    for (int i = 0; i < list.entries.size(); ++i)
        combo->addItem(list.entries[i], i < list.ids.size() ? list.ids[i] : QVariant());
    if (list.selectFirst && !list.entries.isEmpty())
        combo->setCurrentText(list.entries.first());
}

void fillChoices(QListWidget *widget, const qvn::ChoiceList &list)
{
    if (!widget)
        return;
    // The count is taken before appending, so the selected row is the first new entry, not row 0.
    const int before = widget->count();
    widget->addItems(list.entries);
    if (list.selectFirst && !list.entries.isEmpty())
        widget->setCurrentRow(before);
}

void fillBoxes(QWidget *window, const qvn::CompanyBoxes &boxes)
{
    if (!window)
        return;
    for (const auto &[name, text] : boxes) {
        // A name with no matching QLineEdit child is skipped without notice.
        if (auto *box = window->findChild<QLineEdit *>(name))
            box->setText(text);
    }
}
