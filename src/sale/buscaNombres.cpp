/*
 * A single product-search tool window that fills a paged grid with the products whose names match
 * the typed text. It hands the chosen product's code either to a pick callback or to the open sale
 * window. open() creates the window on first use and reuses it afterwards, and instance() returns
 * it while it exists. Closing drops the pointer, so the next open() builds a new window. Keys lead
 * the user along a path: Enter in the name box moves to the grid, Enter in the grid moves to
 * Elegir, and Esc leaves. While a NameIndexFolder run is going, a progress bar under the grid
 * reports it.
 */
#include "sale/buscaNombres.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "search/name_index_folder.h"
#include "data/products.h"
#include "data/session.h"
#include "platform/flexgrid.h"
#include "sale/dravel.h"
#include "widgets/window_host.h"
#include <QMdiArea>

// A QPointer, so it also reads null once the window has been deleted.
QPointer<buscaNombres> buscaNombres::s_instance;

buscaNombres *buscaNombres::instance()
{
    return s_instance.data();
}

buscaNombres *buscaNombres::open()
{
    if (!s_instance) {
        // The window is owned by the host window when one exists, and showEvent centres it over
        // that owner.
        s_instance = new buscaNombres(qvn::windowHost() ? qvn::windowHost()->hostWindow() : nullptr);
        // Closing the window deletes it.
        s_instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Every call, whether it creates or reuses the window, brings it forward with the focus in the
    // name box.
    s_instance->show();
    s_instance->raise();
    s_instance->activateWindow();
    s_instance->tnom->setFocus();
    return s_instance;
}

buscaNombres::buscaNombres(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("buscaNombres"));
    setWindowTitle(QStringLiteral("Buscarqueda por Nombre."));

    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label3 = label("Label3");
    QFont heading = Label3->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    Label3->setFont(heading);
    Label1 = label("Label1");
    Label2 = label("Label2");
    ltext = label("ltext");
    ltext->setWordWrap(true);

    tnom = new QLineEdit(this);
    tnom->setObjectName(QStringLiteral("tnom"));
    tcod = new QLineEdit(this);
    tcod->setObjectName(QStringLiteral("tcod"));
    // The code box only shows the code of the clicked row; it cannot be typed in and Tab skips it.
    tcod->setReadOnly(true);
    tcod->setFrame(false);
    tcod->setFocusPolicy(Qt::ClickFocus);

    Adodc1 = new ProductPages(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    Grilla = new QTableView(this);
    Grilla->setObjectName(QStringLiteral("Grilla"));
    Grilla->setModel(Adodc1);
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Grilla->verticalHeader()->hide();
    // The grid's filter turns Enter into a move to Elegir.
    Grilla->installEventFilter(this);

    b_select = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QString(), this);
    b_select->setObjectName(QStringLiteral("b_select"));
    boton_volver = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    boton_volver->setObjectName(QStringLiteral("boton_volver"));
    // Enter on a focused button presses it, as the grid's Enter leads there.
    b_select->setAutoDefault(true);
    boton_volver->setAutoDefault(true);

    indexProgress = new QProgressBar(this);
    indexProgress->setObjectName(QStringLiteral("indexProgress"));
    indexProgress->setTextVisible(true);
    indexProgress->hide();
    qvn::NameIndexFolder *folder = qvn::NameIndexFolder::instance();
    // Each progress report stores its counts for showIndexProgress.
    connect(folder, &qvn::NameIndexFolder::progress, this, [this](qint64 done, qint64 total) {
        m_indexDone = done;
        m_indexTotal = total;
        showIndexProgress();
    });
    // When the run finishes, the bar is re-evaluated at once rather than at the next timer tick.
    connect(folder, &qvn::NameIndexFolder::finished, this, [this] { showIndexProgress(); });
    // A step of the upkeep may be long in coming (another till writing):
    // the bar still appears once the upkeep has run a second.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(250);
    connect(m_progressTimer, &QTimer::timeout, this, [this] { showIndexProgress(); });
    m_progressTimer->start();

    auto *form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(tnom, 0, 1);
    form->addWidget(Label2, 1, 0);
    form->addWidget(tcod, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ltext, 1);
    buttons->addWidget(b_select);
    buttons->addWidget(boton_volver);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label3);
    layout->addLayout(form);
    layout->addWidget(Grilla, 1);
    layout->addWidget(indexProgress);
    layout->addLayout(buttons);

    // Tab leads from the name box straight to the grid.
    setTabOrder(tnom, Grilla);
    tnom->installEventFilter(this);
    connect(tnom, &QLineEdit::textChanged, this, [this] { tnom_Change(); });
    connect(Grilla, &QTableView::clicked, this, [this] { Grilla_Click(); });
    connect(Grilla, &QTableView::doubleClicked, this, [this] { pasteIntoSale(); });
    connect(b_select, &QPushButton::clicked, this, [this] { b_select_Click(); });
    // window(): the search may sit inside another window (a modal search).
    connect(boton_volver, &QPushButton::clicked, this, [this] { window()->close(); });

    Form_Load();
    // The size is fixed after loading, at 760 by 480 pixels.
    setFixedSize(760, 480);
}

void buscaNombres::Form_Load()
{
    // The hint about double-clicking is shown only while the session has a sale window open.
    ltext->setVisible(qvn::session().dravelOpen);
    // The first fill runs with a null text, before anything is typed.
    ActualizoGrilla(QString());
    idioma();
}

void buscaNombres::idioma()
{
    // Language 1 gets Spanish, and every other value gets English.
    const bool es = qvn::session().lang == 1;
    Label3->setText(es ? QStringLiteral("BUSCAR PRODUCTOS") : QStringLiteral("FIND PRODUCTS"));
    Label1->setText(es ? QStringLiteral("Nombre Producto: ") : QStringLiteral("Product Name: "));
    Label2->setText(es ? QStringLiteral("Codigo Producto: ") : QStringLiteral("Product Code: "));
    ltext->setText(es ? QStringLiteral("Presione doble click con el mouse sobre la grilla para seleccionar el "
                                       "producto en la Pantalla de Ventas")
                      : QStringLiteral("Press double click on the grid to select an item and paste it on the Sale "
                                       "Window"));
    b_select->setText(es ? QStringLiteral("Elegir") : QStringLiteral("Select"));
    boton_volver->setText(es ? QStringLiteral("Salir") : QStringLiteral("Exit"));
}

bool buscaNombres::ActualizoGrilla(const QString &text)
{
    // The list grows as the grid scrolls: counting every match first would
    // slow a search with many of them.
    const qvn::Result<qvn::Statement> search = qvn::productsByNameSql(text);
    // Either failure returns before the headings, widths and visibility are set.
    if (!search)
        return false;
    if (!Adodc1->show(*search))
        return false;
    static const char *const headings[] = {"Producto_id", "Producto o Description", "Precio $", "Rubro_id",
                                           "Stock", "codigo_alternativo", "cant_promo", "precio_promo"};
    // Widths are in twips (1440 to the inch) and are turned into pixels by twipsToPixels; at 96
    // dots per inch, the description's 5175 twips come to about 345 pixels.
    static const int widths[] = {1740, 5175, 1740, 915, 810, 1740, 1740, 1740};
    // Only the description, price and stock columns are visible. The code stays in hidden column
    // 0, where Grilla_Click and the paste read it.
    static const bool shown[] = {false, true, true, false, true, false, false, false};
    for (int c = 0; c < 8; ++c) {
        Adodc1->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(headings[c]));
        Grilla->setColumnWidth(c, qvn::twipsToPixels(*this, widths[c]));
        Grilla->setColumnHidden(c, !shown[c]);
    }
    // Like the original's record set, the list stands on its first row.
    if (Adodc1->rowCount() > 0)
        Grilla->setCurrentIndex(Adodc1->index(0, 1));
    return true;
}

void buscaNombres::showIndexProgress()
{
    const qvn::NameIndexFolder *folder = qvn::NameIndexFolder::instance();
    // The bar appears only for a run that has lasted a second or more, so short runs never flash
    // it.
    const bool shown = folder->running() && folder->runningMs() >= 1000;
    if (shown) {
        const bool es = qvn::session().lang == 1;
        if (m_indexTotal > 0) {
            indexProgress->setRange(0, 1000);
            // The count is scaled to thousandths, and the multiplication is done first so that
            // qint64 keeps the precision: 3 of 8 done gives 375 of 1000, which %p shows as a
            // percentage.
            indexProgress->setValue(int(m_indexDone * 1000 / m_indexTotal));
            indexProgress->setFormat(es ? QStringLiteral("Actualizando el indice de nombres: %p %")
                                        : QStringLiteral("Updating the name index: %p %"));
        } else {
            indexProgress->setRange(0, 0);   // pieces being merged: no count to show
            indexProgress->setFormat(es ? QStringLiteral("Actualizando el indice de nombres")
                                        : QStringLiteral("Updating the name index"));
        }
    }
    // The bar is hidden in every other case.
    indexProgress->setVisible(shown);
}

void buscaNombres::tnom_Change()
{
    // A failing search shows nothing; the next change searches again.
    ActualizoGrilla(tnom->text().isNull() ? QStringLiteral("") : tnom->text());
}

void buscaNombres::Grilla_Click()
{
    const QModelIndex current = Grilla->currentIndex();
    if (!current.isValid())
        return;
    // Column 0 of the current row holds the product code; an empty code leaves the box as it was.
    const QString code = Adodc1->data(Adodc1->index(current.row(), 0)).toString();
    if (!code.isEmpty())
        tcod->setText(code);
}

void buscaNombres::b_select_Click()
{
    // With a pick target set, Elegir hands the code to it and neither pastes into the sale nor
    // closes the window.
    if (m_pickTarget) {
        const QModelIndex current = Grilla->currentIndex();
        if (current.isValid())   // no product listed: nothing to pick
            m_pickTarget(Adodc1->data(Adodc1->index(current.row(), 0)).toString());
        return;
    }
    pasteIntoSale();
}

void buscaNombres::pasteIntoSale()
{
    dravel *sale = dravel::instance();
    // Without an open sale window nothing happens, and the search stays open.
    if (!qvn::session().dravelOpen || !sale)
        return;
    const QModelIndex current = Grilla->currentIndex();
    if (!current.isValid())
        return;   // no product listed: nothing to pick
    const QString code = Adodc1->data(Adodc1->index(current.row(), 0)).toString();
    const QString description = Adodc1->data(Adodc1->index(current.row(), 1)).toString();
    sale->tcodigo->setText(code);
    sale->tproducto->setText(description);
    sale->tproducto->setCursorPosition(0);   // a long name shows its beginning
    // The search closes before the sale window is brought forward, so activation lands on the
    // sale.
    window()->close();
    if (QWidget *top = sale->window()) {
        top->activateWindow();
        // Inside an MDI area, the sale's sub-window is also made the active one.
        if (QMdiArea *area = sale->mdiArea())
            area->setActiveSubWindow(sale);
    }
    // The code box gets the focus last, after the activation.
    sale->tcodigo->setFocus();
}

void buscaNombres::keyPressEvent(QKeyEvent *event)
{
    // Esc leaves as "Salir" does, from wherever the focus is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() runs the same handler as pressing the button, so it closes window().
        boton_volver->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool buscaNombres::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter never reaches the box's or the grid's own handling. From the name box it moves to
        // the grid, and from the grid to Elegir, where the next Enter presses that auto-default
        // button. Each fill makes the first row current, so typing a name and pressing Enter three
        // times picks the first match.
        if (watched == tnom && enter) {
            Grilla->setFocus();
            return true;
        }
        if (watched == Grilla && enter) {
            b_select->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void buscaNombres::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Closed for good: the next opening loads a new window.
    if (s_instance == this)
        s_instance = nullptr;
}

void buscaNombres::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is centred only once, and only while it is a top-level window with an owner;
    // later showings keep wherever the user moved it.
    if (!m_centred && isWindow() && parentWidget()) {
        m_centred = true;
        const QRect owner = parentWidget()->frameGeometry();
        // Moving by the difference between the two centres puts the window's centre over the
        // centre of the owner's frame.
        move(owner.center() - rect().center());
    }
}
