/*
 * Shows and records an employee's cash-box close. Form_Load fills the heading fields and calls
 * CalculoCierre, which asks the data layer to close and describe the session at one moment and
 * fills the list and the three totals, or the reason when the close fails. Printing is enabled
 * only after a successful close that the session permits; it rebuilds the heading with the time of
 * printing, shows the whole text for confirmation and sends it to the receipt printer, with long
 * lines wrapped to the page. g_open points at the window while it exists, so instance() can reach
 * it.
 */
#include "sale/Cierre_Caja.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/session.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/regional.h"
#include "widgets/cash_close_steps.h"
#include "widgets/error_box.h"
#include "widgets/window_host.h"

namespace {
// Set by the constructor and cleared by the destructor only while it still points at that window,
// so a newer window is never cleared by an older one.
Cierre_Caja *g_open = nullptr;
// Printed lines are joined with a carriage return and a line feed.
const QString kCrLf = QStringLiteral("\r\n");

// The lines of a text as they fit across the printer's page: a line too wide
// (a long category name on the receipt roll) goes on in the next line,
// broken at its last blank that fits, or where it must.
QString fittedToPage(const qvn::Printer &printer, const QString &text)
{
    const double room = printer.pageWidth();
    QStringList out;
    for (QString line : qvn::printedLines(text)) {
        // A room of zero or less turns breaking off, and one-character lines are never split, so
        // every pass either shortens the line or ends.
        while (room > 0 && line.size() > 1 && printer.textWidth(line) > room) {
            // Shortens from the end one character at a time until the left part fits, but never
            // below one character. For example, if the first 12 characters of "CATEGORIA LARGA"
            // fit, the last blank before them is at 9: "CATEGORIA" is printed and "LARGA" goes on,
            // with its leading blank dropped.
            qsizetype cut = line.size() - 1;
            while (cut > 1 && printer.textWidth(line.left(cut)) > room)
                --cut;
            const qsizetype blank = line.lastIndexOf(QLatin1Char(' '), cut);
            // A blank at position 0 would cut nothing, so then the line is cut at the width found.
            if (blank > 0)
                cut = blank;
            out << line.left(cut);
            line = line.mid(cut);
            if (line.startsWith(QLatin1Char(' ')))
                line.remove(0, 1);
        }
        out << line;
    }
    return out.join(kCrLf);
}
}  // namespace

Cierre_Caja::Cierre_Caja(QWidget *parent)
    : QDialog(parent)
{
    // g_open is set before buildLayout and Form_Load, so instance() already answers while the
    // window loads.
    g_open = this;
    buildLayout();
    Form_Load();
}

Cierre_Caja::~Cierre_Caja()
{
    if (g_open == this)
        g_open = nullptr;
}

Cierre_Caja *Cierre_Caja::instance()
{
    return g_open;
}

void Cierre_Caja::mostrar(QWidget *owner)
{
    // The window lives on the stack: runModal returns when it closes, and its destruction clears
    // g_open.
    Cierre_Caja window(owner);
    qvn::runModal(window);
}

QString Cierre_Caja::generalDate(const QDateTime &moment)
{
    // The date as dateText writes it, a blank, then the 24-hour time with seconds.
    return qvn::dateText(moment.date()) + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

void Cierre_Caja::buildLayout()
{
    setObjectName(QStringLiteral("Cierre_Caja"));
    setWindowTitle(QStringLiteral("Cierre de Caja de Empleados"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto label = [this](const char *name, const QString &text = QString()) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto box = [this](const char *name) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(name));
        // The boxes only show values: read-only, centred, and left out of the tab chain.
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignCenter);
        t->setFocusPolicy(Qt::NoFocus);
        return t;
    };
    auto button = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off everywhere, only b_salir, made the default below, answers Enter.
        b->setAutoDefault(false);
        return b;
    };

    Label1 = label("Label1");
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = label("Label2");
    tfecha = box("tfecha");
    Label3 = label("Label3");
    tusu = box("tusu");
    l4 = label("l4");
    Label5 = label("Label5");
    Label5->setAlignment(Qt::AlignCenter);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumSize(460, 260);
    List1->setWordWrap(true);   // a failure's reason can be long
    Label4 = label("Label4");
    limp = label("limp", QStringLiteral("Aca va el total"));
    Label6 = label("Label6");
    lredondeo = label("lredondeo");
    Label7 = label("Label7");
    lcaja = label("lcaja");
    QFont bold = limp->font();
    bold.setBold(true);
    for (QLabel *l : {Label4, limp, Label7, lcaja})
        l->setFont(bold);
    for (QLabel *l : {limp, lredondeo, lcaja})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    b_imprimir = button("b_imprimir");
    b_imprimir->setToolTip(QStringLiteral("Imprimir el Cierre de Caja"));
    b_salir = button("b_salir");
    b_salir->setDefault(true);
    b_BACKUP = button("b_BACKUP");
    b_BACKUP->setText(QStringLiteral("Generar Backup"));
    b_BACKUP->setToolTip(QStringLiteral("Imprimir el Cierre de Caja"));
    b_BACKUP->setVisible(false);

    // Printed (or not), the close is done: the next Enter leaves it.
    connect(b_imprimir, &QPushButton::clicked, this, [this] {
        ImprimoCierre();
        b_salir->setFocus();
    });
    connect(b_salir, &QPushButton::clicked, this, &QDialog::accept);

    auto *fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(tfecha, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(tusu, 1, 1);
    // The three closing lines, their amounts aligned on the right.
    auto *total = new QGridLayout;
    // Column 0 takes all the spare width, pushing the labels and amounts to the right edge.
    total->setColumnStretch(0, 1);
    total->addWidget(Label4, 0, 1);
    total->addWidget(limp, 0, 2);
    total->addWidget(Label6, 1, 1);
    total->addWidget(lredondeo, 1, 2);
    total->addWidget(Label7, 2, 1);
    total->addWidget(lcaja, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_BACKUP);
    buttons->addStretch(1);
    buttons->addWidget(b_imprimir);
    buttons->addWidget(b_salir);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(fields);
    layout->addWidget(l4);
    layout->addWidget(Label5);
    // The list takes the window's spare height.
    layout->addWidget(List1, 1);
    layout->addLayout(total);
    layout->addLayout(buttons);
}

void Cierre_Caja::idioma()
{
    // Language 1 picks the Spanish texts; any other value gives English.
    const bool spanish = qvn::session().lang == 1;
    Label1->setText(spanish ? QStringLiteral("CIERRE DE CAJA (SOLO INGRESOS)")
                            : QStringLiteral("CASH BOX CLOSING (ONLY INCOMES)"));
    Label2->setText(spanish ? QStringLiteral("Fecha: ") : QStringLiteral("Date: "));
    Label3->setText(spanish ? QStringLiteral("Usuario: ") : QStringLiteral("User: "));
    Label5->setText(spanish ? QStringLiteral("D E T A L L E") : QStringLiteral("D E T A I L S"));
    Label4->setText(spanish ? QStringLiteral("TOTAL FACTURADO: ") : QStringLiteral("TOTAL INCOMES: "));
    Label6->setText(spanish ? QStringLiteral("REDONDEO: ") : QStringLiteral("ROUNDING: "));
    Label7->setText(spanish ? QStringLiteral("TOTAL EN CAJA: ") : QStringLiteral("CASH IN DRAWER: "));
    b_imprimir->setText(spanish ? QStringLiteral("Imprimir") : QStringLiteral("Print"));
    b_salir->setText(spanish ? QStringLiteral("Salir") : QStringLiteral("Exit"));
}

void Cierre_Caja::Form_Load()
{
    const qvn::SessionState &s = qvn::session();
    const bool spanish = s.lang == 1;
    const QDateTime now = QDateTime::currentDateTime();

    // An invalid opening date shows as an empty date; the hour text is shown as stored.
    const QString opened = s.usu_fe.isValid() ? qvn::dateText(s.usu_fe) : QString();
    l4->setText(spanish ? QStringLiteral("Apertura de Caja: ") + opened + QStringLiteral(" Hora: ") + s.usu_hs
                        : QStringLiteral("Cash Box Starts: ") + opened + QStringLiteral(" Hour: ") + s.usu_hs);
    idioma();
    // The same moment, now, is passed to CalculoCierre, so the window and the list show one date
    // and time.
    tfecha->setText(generalDate(now));
    tusu->setText(s.usu_nom);
    // cuerpo is emptied because CalculoCierre appends the detail to it; encabezado is only built
    // when printing.
    encabezado.clear();
    cuerpo.clear();

    CalculoCierre(now);

    if (qvn::WindowHost *host = qvn::windowHost())
        host->setItemEnabled(qvn::MenuItem::ChangeUser, true);
    // A failed close has nothing to print.
    b_imprimir->setEnabled(m_result.ok() && qvn::closeDetailPermitted(s));
    // Focus on Salir lets Enter leave the window at once.
    b_salir->setFocus();
}

// Lists the close: three heading items, then the detail of the close, which
// the data layer records, stores, archives and logs as one.
void Cierre_Caja::CalculoCierre(const QDateTime &now)
{
    const qvn::SessionState &s = qvn::session();
    List1->clear();
    if (s.lang == 1) {
        List1->addItem(QStringLiteral("Reporte de Cierre de Caja: ") + s.usu_nom);
        List1->addItem(QStringLiteral("Fecha: ") + generalDate(now));
    } else {
        List1->addItem(QStringLiteral("Cash Box Close Report: ") + s.usu_nom);
        List1->addItem(QStringLiteral("Date: ") + generalDate(now));
    }
    // A blank item separates the list heading from the detail.
    List1->addItem(QString());

    // The result is tested as a truth value; when the close fails, failure holds the reason that
    // showFailure lists.
    m_result = qvn::closeAndDescribe(s, now);
    if (!m_result) {
        showFailure();
        return;
    }
    List1->addItems(m_result->detail.items);
    // The detail is appended to cuerpo, which Form_Load emptied, and it is printed after the
    // heading.
    cuerpo += m_result->detail.cuerpo;
    limp->setText(m_result->detail.limp);
    lredondeo->setText(m_result->detail.redondeo);
    lcaja->setText(m_result->detail.enCaja);
}

// After a failed close nothing was recorded: the window says so and why, in
// place of the detail and the total.
void Cierre_Caja::showFailure()
{
    const bool spanish = qvn::session().lang == 1;
    List1->addItem(spanish ? QStringLiteral("EL CIERRE DE CAJA NO SE REALIZO.")
                           : QStringLiteral("THE CASH BOX WAS NOT CLOSED."));
    List1->addItem(spanish ? QStringLiteral("No se guardo nada: las ventas siguen abiertas para el proximo cierre.")
                           : QStringLiteral("Nothing was stored: the sales stay open for the next close."));
    List1->addItem(QString());
    List1->addItem((spanish ? QStringLiteral("Motivo: ") : QStringLiteral("Reason: ")) + m_result.failure);
    Label4->setText(spanish ? QStringLiteral("CIERRE NO REALIZADO") : QStringLiteral("NOT CLOSED"));
    limp->clear();
    // Only Label4 stays visible, reused for the not-closed notice, and limp is emptied, so no
    // amounts are shown.
    for (QLabel *l : {Label6, lredondeo, Label7, lcaja})
        l->hide();
}

// The close as it is printed: the heading, the detail and the three closing
// lines shown (what was billed, the rounding, what the drawer holds).
QString Cierre_Caja::printedText() const
{
    // Each label carries its own trailing blank, so label and amount join on one line; cuerpo is
    // followed directly by the first total line, with no line end added between them.
    return encabezado + kCrLf + cuerpo + Label4->text() + limp->text() + kCrLf + Label6->text()
        + lredondeo->text() + kCrLf + Label7->text() + lcaja->text();
}

void Cierre_Caja::ImprimoCierre()
{
    if (!m_result)
        return;   // nothing was closed, nothing to print
    const qvn::SessionState &s = qvn::session();
    // The printed heading takes the time of printing, which may be later than the close shown in
    // the window.
    encabezado = QStringLiteral("CIERRE DE CAJA CON FECHA: ") + generalDate(QDateTime::currentDateTime()) + kCrLf
        + QStringLiteral("USUARIO: ") + s.usu_nom + kCrLf + kCrLf;
    const QString text = printedText();
    // The whole text to be printed is shown, with Yes as the default answer; any other answer
    // prints nothing.
    const qvn::MsgAnswer answer = qvn::msgBox(text, qvn::MsgButtons::YesNo,
                                              qvn::MsgIcon::Information,
                                              QStringLiteral("¿ DESEA IMPRIMIR EL CIERRE DE CAJA ?"),
                                              qvn::MsgAnswer::Yes);
    if (answer != qvn::MsgAnswer::Yes)
        return;

    // Running text from the top left of the page, on the receipt roll the
    // ticket uses.
    qvn::Printer &printer = qvn::printer();
    printer.setDocumentName(QStringLiteral("Cierre de Caja"));
    printer.setPaper(qvn::Printer::Paper::Receipt);
    printer.setLanguage(s.lang);
    // Writing starts at the top-left corner of the page.
    printer.setCurrentX(0);
    printer.setCurrentY(0);
    printer.print(fittedToPage(printer, text));
    // The document is ended before failed() is read, so an error raised when the job is finished
    // is also reported.
    printer.endDoc();
    if (printer.failed())
        error_box::mostrar((s.lang == 1 ? QStringLiteral("No se pudo imprimir el Cierre de Caja: ")
                                        : QStringLiteral("The cash box close could not be printed: "))
                           + printer.lastError());
}
