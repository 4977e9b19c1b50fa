/*
 * Builds the controls and steps that report windows share: masked date boxes read back as optional
 * dates, two days turned into the stored date text of a whole-day range, the id kept on a combo
 * box's chosen entry, and the refresh and print steps, which run under the busy pointer and show
 * failures with the window's label. Each control factory sets the object name from the name given,
 * parents the control to the widget given and returns it for the caller to lay out.
 */
#include "reports/report_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMainWindow>
#include <QScreen>

#include "db/errors.h"
#include "platform/regional.h"
#include "reports/report_grid.h"

namespace qvn::reports {

QLineEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // In the mask, each 9 allows a digit and the blank after the semicolon fills unfilled places,
    // so the box can still hold an impossible day, which parseDate answers with nothing.
    box->setInputMask(QStringLiteral("99/99/9999; "));
    box->setText(dateText(QDate::currentDate()));
    // The box is as wide as one digit more than the mask needs, plus 16 pixels for the frame and
    // margins.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return box;
}

std::optional<QDate> dateOf(const QLineEdit *box)
{
    // A null box answers nothing instead of being dereferenced.
    if (!box)
        return std::nullopt;
    return parseDate(box->text());
}

std::optional<std::pair<QDate, QDate>> daysOf(const QLineEdit *first, const QLineEdit *last, const QString &message)
{
    const auto from = dateOf(first);
    const auto to = dateOf(last);
    // Both boxes are read before either is checked, so the one message is shown whichever box is
    // wrong, or both.
    if (!from || !to) {
        reportError(message);
        return std::nullopt;
    }
    return std::pair{*from, *to};
}

DayRange dayRange(const QDate &from, const QDate &to)
{
    // The start of the first day and the end of the last, so both whole days fall inside the
    // range.
    return {dbDayStart(from), dbDayEnd(to)};
}

std::optional<qint64> chosenId(const QComboBox *combo)
{
    // A null combo, or one with nothing chosen (index -1), answers nothing.
    if (!combo || combo->currentIndex() < 0)
        return std::nullopt;
    const QVariant id = combo->currentData();
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    // Entries whose data is missing, null or not a number answer nothing; the ok flag from
    // toLongLong rejects text that is no number.
    if (!id.isValid() || id.isNull() || !ok)
        return std::nullopt;
    return n;
}

BusyCursor::BusyCursor()
{
    // Override cursors stack, so the destructor's single restore undoes only this object's
    // hourglass, even when BusyCursor objects are nested.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

QString moduleError(const QString &label, const QString &description)
{
    return QStringLiteral("Se Produjo un Error en el Modulo<") + label + QStringLiteral(">. Descripcion:")
        + description + QStringLiteral(" Comunique este mensaje al Administrador");
}

bool refreshGrid(ReportGrid *grid, const Query &query, const QString &label)
{
    QString why;
    bool ok = false;
    {
        BusyCursor busy;
        ok = grid->refresh(query, &why);
    }
    if (!ok)
        reportError(moduleError(label, why));
    return ok;
}

bool printReport(const QString &reportName, const Query &query, const QString &label, const QString &subtitle)
{
    Outcome out;
    {
        BusyCursor busy;
        out = run(reportName, query, subtitle);
    }
    if (!out.ok)
        reportError(moduleError(label, out.error));
    return out.ok;
}

QString rangeSubtitle(const QDate &from, const QDate &to, const QString &seller)
{
    QString text = QStringLiteral("Del ") + dateText(from) + QStringLiteral(" al ") + dateText(to);
    if (!seller.isEmpty())
        text += QStringLiteral(", Vendedor: ") + seller;
    return text;
}

void setUpReportDialog(QDialog *dialog, const QString &objectName, const QString &caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    // CustomizeWindowHint: only these boxes, or the window manager adds minimise and maximise.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
}

void centreOnMainWindow(QDialog *dialog)
{
    dialog->adjustSize();
    // The first visible main window among the top-level widgets owns the placement; hidden main
    // windows are passed over.
    QWidget *owner = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(w) && w->isVisible()) {
            owner = w;
            break;
        }
    }
    if (owner) {
        // adjustSize at the start gives rect() its final size, and moving by the difference of the
        // two centres puts the dialog's centre on the owner's centre.
        dialog->move(owner->geometry().center() - dialog->rect().center());
    } else if (QScreen *screen = dialog->screen()) {
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    }
}

QPushButton *reportButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(110);
    // With autoDefault off, Enter typed in a field of the window does not press this button.
    b->setAutoDefault(false);
    return b;
}

QRadioButton *orderOption(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLabel *reportLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel *titleLabel(const QString &name, const QString &text, QWidget *parent, double scale)
{
    QLabel *l = reportLabel(name, text, parent);
    QFont f = l->font();
    f.setBold(true);
    // The scale multiplies the inherited point size: at the default 1.4, a 10-point font becomes
    // 14 points.
    f.setPointSizeF(f.pointSizeF() * scale);
    l->setFont(f);
    return l;
}

QComboBox *pickList(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

}  // namespace qvn::reports
