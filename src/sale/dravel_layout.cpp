/*
 * Creates every control of the sale window under one content widget, places them in nested layouts
 * and wires their signals to the window's handlers. The line model m_lines is created here and
 * shared with the table view. Its row signals keep total_filas and the column sizing current
 * however lines are added, changed, removed or reset. Every widget pointer the handlers use is
 * assigned here, so this must run before any of them. Buttons and toggles refuse focus, so typing
 * stays on the code and quantity boxes.
 */
#include "sale/dravel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "sale/sale_lines.h"

// The sale window's controls and their places; the handlers live in dravel.cpp.

namespace {

// A check box drawn as a toggle button: a click turns it on, or off when it
// is on; the greyed design value counts as off.
class ToggleBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // A tristate box would otherwise cycle through PartiallyChecked on clicks. Here dravel::toggle
    // decides the next state instead.
    void nextCheckState() override { dravel::toggle(this); }
};

// A line edit parented to the given widget, with the Latin-1 name as its object name.
QLineEdit *makeBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Same as makeBox, for a label.
QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

void dravel::buildLayout()
{
    // All controls are children of this widget, which the sub-window shows as its content and
    // which owns them.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dravel_content"));
    setWidget(content);

    tcodigo = makeBox(content, "tcodigo");
    tcant = makeBox(content, "tcant");
    // Quantity defaults to 1.
    tcant->setText(QStringLiteral("1"));
    tcant->setToolTip(QStringLiteral("Ingrese Cantidad de productos"));
    tcant->setMaximumWidth(80);
    tproducto = makeBox(content, "tproducto");
    tpreciou = makeBox(content, "tpreciou");
    tpreciot = makeBox(content, "tpreciot");
    tstock = makeBox(content, "tstock");
    // These four only display the product found for the typed code. Code fills them, so the user
    // can neither focus nor edit them.
    for (QLineEdit *box : {tproducto, tpreciou, tpreciot, tstock}) {
        box->setEnabled(false);
        box->setReadOnly(true);
    }
    ttuni = makeBox(content, "ttuni");
    ttotal3 = makeBox(content, "ttotal3");
    t_descuento = makeBox(content, "t_descuento");
    tpagar = makeBox(content, "tpagar");
    // The totals can't take focus from a click or Tab. The window's eventFilter still sees their
    // events.
    for (QLineEdit *box : {ttuni, ttotal3, t_descuento, tpagar}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
    }
    ttuni->setText(QStringLiteral("0"));   // as after a sale: no units yet
    // The three money totals get a bold font 6 points larger than the default; the units box keeps
    // the normal font.
    for (QLineEdit *box : {ttotal3, t_descuento, tpagar}) {
        box->setText(QStringLiteral("0"));
        QFont f = box->font();
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        box->setFont(f);
    }

    m_lines = new SaleLines(this);
    // Row count plus one: 3 lines give total_filas 4. dataChanged doesn't change the count, so
    // only insert, remove and reset recount.
    auto countLines = [this] { total_filas = m_lines->count() + 1; };
    connect(m_lines, &QAbstractItemModel::rowsInserted, this, countLines);
    connect(m_lines, &QAbstractItemModel::rowsRemoved, this, countLines);
    connect(m_lines, &QAbstractItemModel::modelReset, this, countLines);
    // Column sizing is redone only for the rows touched: inserted rows by their first and last,
    // changed cells by their top and bottom rows.
    connect(m_lines, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { ajustoColumnas(first, last); });
    connect(m_lines, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) { ajustoColumnas(from.row(), to.row()); });
    Grilla = new QTableView(content);
    Grilla->setObjectName(QStringLiteral("Grilla"));
    Grilla->setModel(m_lines);
    // A read-only, single-row, unfocusable view. Any change of the current row sends focus
    // straight back to the code box.
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Grilla->setFocusPolicy(Qt::NoFocus);
    Grilla->verticalHeader()->hide();
    Grilla->viewport()->installEventFilter(this);
    connect(Grilla->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { focoCodigo(); });

    Frame1 = new QGroupBox(content);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    // Plain buttons don't take focus when clicked, so the code box keeps it.
    auto button = [content](const char *name, const char *tip) {
        auto *b = new QPushButton(content);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // The mode buttons start greyed (PartiallyChecked). The style sheet hides the check indicator,
    // so each box looks like a button whose checked state has its own background and border.
    auto toggleBox = [content](const char *name, const char *tip) {
        QCheckBox *b = new ToggleBox(content);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setFocusPolicy(Qt::NoFocus);
        b->setTristate(true);
        b->setCheckState(Qt::PartiallyChecked);   // design value: greyed, off
        b->setStyleSheet(QStringLiteral(
            "QCheckBox { border: 1px solid #888; border-radius: 3px; padding: 4px 8px; background: #eee; }"
            "QCheckBox:checked { background: #9ccff0; border-color: #246; }"
            "QCheckBox::indicator { width: 0px; height: 0px; }"));
        return b;
    };
    bcantidad = button("bcantidad", "Cambia la cantidad multiplo de 5. Si el campo cantidad es multiplo de 5");
    bbuscar = toggleBox("bbuscar", "Buscar producto y su informacion asociada.");
    beliminar = toggleBox("beliminar", "Eliminar un producto de la boleta actual");
    descuento = toggleBox("descuento", "Ventas con descuentos.");
    command1 = button("command1", "Limpiar la pantalla actual.");
    b_buscar_bol = button("b_buscar_bol", "Buscar una boleta para cargarla en pantalla y poder eliminarla");
    bcerrarventa = button("bcerrarventa", "Cerrar la venta en pantalla");
    // Created but hidden, so it takes no room in the button row.
    anular = new QCheckBox(QStringLiteral("Anular (F4)"), content);
    anular->setObjectName(QStringLiteral("anular"));
    anular->setVisible(false);

    Label1 = makeLabel(content, "Label1");
    Label3 = makeLabel(content, "Label3");
    Label4 = makeLabel(content, "Label4");
    Label5 = makeLabel(content, "Label5");
    Label6 = makeLabel(content, "Label6");
    Label7 = makeLabel(content, "Label7");
    Label11 = makeLabel(content, "Label11");
    Label12 = makeLabel(content, "Label12");
    Label13 = makeLabel(content, "Label13");
    Label14 = makeLabel(content, "Label14");
    Label17 = makeLabel(content, "Label17");
    Label19 = makeLabel(content, "Label19");
    Lproducto = makeLabel(content, "Lproducto");
    Lventa = makeLabel(content, "Lventa");
    user = makeLabel(content, "user");
    l_desc = makeLabel(content, "l_desc");
    l_tipo = makeLabel(content, "l_tipo");
    // Room for the longest text the two state labels take.
    l_tipo->setMinimumWidth(l_tipo->fontMetrics().horizontalAdvance(QStringLiteral("Cantidad x 10 unidades")) + 8);
    // Same sizing rule for the discount-state label.
    l_desc->setMinimumWidth(l_desc->fontMetrics().horizontalAdvance(QStringLiteral("Sell without Discount")) + 8);
    // The captions of the quantity and amount totals are bold.
    for (QLabel *l : {Label5, Label14, Label17}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    // Product boxes, modes and buttons above the grid.
    auto *frame = new QGridLayout(Frame1);
    // Row 0 holds the captions and row 1 the boxes under them, in six columns. Spare width goes to
    // the code column (2 parts) and the product column (4 parts).
    frame->addWidget(Label6, 0, 0);
    frame->addWidget(tcodigo, 1, 0);
    frame->addWidget(Label7, 0, 1);
    frame->addWidget(tcant, 1, 1);
    frame->addWidget(Lproducto, 0, 2);
    frame->addWidget(tproducto, 1, 2);
    frame->addWidget(Label11, 0, 3);
    frame->addWidget(tstock, 1, 3);
    frame->addWidget(Label3, 0, 4);
    frame->addWidget(tpreciou, 1, 4);
    frame->addWidget(Label4, 0, 5);
    frame->addWidget(tpreciot, 1, 5);
    frame->setColumnStretch(0, 2);
    frame->setColumnStretch(2, 4);
    auto *keys = new QHBoxLayout;
    // The buttons and mode toggles fill row 2 across all six columns, with a stretch pushing them
    // left.
    for (QWidget *w : std::initializer_list<QWidget *>{bcantidad, bbuscar, beliminar, descuento, command1,
                                                       b_buscar_bol, bcerrarventa, anular})
        keys->addWidget(w);
    keys->addStretch(1);
    frame->addLayout(keys, 2, 0, 1, 6);
    // Row 3 shows the two state labels on the left, and the ticket number and user on the right.
    auto *states = new QHBoxLayout;
    states->addWidget(l_tipo);
    states->addSpacing(24);
    states->addWidget(l_desc);
    states->addStretch(1);
    states->addWidget(Label19);
    states->addWidget(Lventa);
    states->addSpacing(24);
    states->addWidget(Label13);
    states->addWidget(user);
    frame->addLayout(states, 3, 0, 1, 6);

    // Totals below the grid.
    auto *totals = new QGridLayout;
    // The four totals: units, amount without discount, discount and amount to pay, each under its
    // caption.
    totals->addWidget(Label12, 0, 0);
    totals->addWidget(ttuni, 1, 0);
    totals->addWidget(Label17, 0, 1);
    totals->addWidget(ttotal3, 1, 1);
    totals->addWidget(Label14, 0, 2);
    totals->addWidget(t_descuento, 1, 2);
    totals->addWidget(Label5, 0, 3);
    totals->addWidget(tpagar, 1, 3);

    auto *layout = new QVBoxLayout(content);
    layout->addWidget(Frame1);
    // Stretch 1 gives the grid all the spare height; the frame, totals and message label keep
    // their size.
    layout->addWidget(Grilla, 1);
    layout->addLayout(totals);
    layout->addWidget(Label1);

    // Tab goes from code to quantity only. The filters let the window's eventFilter see both
    // boxes' keys.
    setTabOrder(tcodigo, tcant);
    tcodigo->installEventFilter(this);
    tcant->installEventFilter(this);
    // Both boxes react to every text change, typed or set by code.
    connect(tcodigo, &QLineEdit::textChanged, this, [this] { tcodigo_Change(); });
    connect(tcant, &QLineEdit::textChanged, this, [this] { tcant_Change(); });
    connect(bcantidad, &QPushButton::clicked, this, [this] { bcantidad_Click(); });
    // These two use clicked, which fires on user clicks and not on setCheckState. Resetting a mode
    // in code therefore doesn't move focus again.
    connect(bbuscar, &QCheckBox::clicked, this, [this] { focoCodigo(); });
    connect(beliminar, &QCheckBox::clicked, this, [this] { focoCodigo(); });
    // descuento uses stateChanged, so descuento_Click also runs when code changes its state.
    connect(descuento, &QCheckBox::stateChanged, this, [this] { descuento_Click(); });
    connect(command1, &QPushButton::clicked, this, [this] { command1_Click(); });
    connect(b_buscar_bol, &QPushButton::clicked, this, [this] { showTicketNumberDialog(); });
    connect(bcerrarventa, &QPushButton::clicked, this, [this] { bcerrarventa_Click(); });
}
