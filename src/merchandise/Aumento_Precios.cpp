#include "merchandise/Aumento_Precios.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "data/merchandise.h"
#include "widgets/price_change.h"
#include "platform/msgbox.h"
#include "widgets/choices.h"
#include "widgets/error_box.h"

// Right-aligns the price column (the third); every other role and column comes from ProductPages.
QVariant PriceListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.column() == 2)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return ProductPages::data(index, role);
}

Aumento_Precios::Aumento_Precios(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Aumento_Precios"));
    setWindowTitle(QStringLiteral("AUMENTO DE PRECIOS MASIVOS POR PORCENTAJE %"));
    // A fixed-size tool window with only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    // Makes a dialog-owned label carrying the given object name.
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    l5 = label("l5", QStringLiteral("AUMENTO DE PRECIOS MASIVO"));
    QFont heading = l5->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    l5->setFont(heading);
    l2 = label("l2", QStringLiteral("Modificacion Masiva de Nuevo Precio en %:"));
    tnuevo_precio = new QLineEdit(this);
    tnuevo_precio->setObjectName(QStringLiteral("tnuevo_precio"));
    // Two digits at most, blanks where nothing is typed.
    tnuevo_precio->setInputMask(QStringLiteral("99; "));
    tnuevo_precio->setMaximumWidth(50);
    tnuevo_precio->setAlignment(Qt::AlignCenter);
    // eventFilter selects the percentage whenever the box gains focus.
    tnuevo_precio->installEventFilter(this);
    Label1 = label("Label1", QStringLiteral("%"));
    l4 = label("l4", QStringLiteral("Rubro:"));
    crub = new QComboBox(this);
    crub->setObjectName(QStringLiteral("crub"));
    crub->setMinimumWidth(220);

    b_requerir = new QPushButton(QStringLiteral("Aumentar %"), this);
    b_requerir->setObjectName(QStringLiteral("b_requerir"));
    bdisminuir = new QPushButton(QStringLiteral("Disminuir %"), this);
    bdisminuir->setObjectName(QStringLiteral("bdisminuir"));
    b_salir = new QPushButton(QStringLiteral("Salir"), this);
    b_salir->setObjectName(QStringLiteral("b_salir"));
    // No button is auto-default, so Enter in the percentage box presses none of them; only a click
    // raises or lowers prices.
    for (QPushButton *b : {b_requerir, bdisminuir, b_salir})
        b->setAutoDefault(false);

    Adodc1 = new PriceListModel(this);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));
    // Headings for the four columns that productosConRubro gives.
    static const char *const headings[] = {"Codigo", "Producto", "Precio", "Rubro"};
    for (int c = 0; c < 4; ++c)
        Adodc1->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(headings[c]));
    Grilla = new QTableView(this);
    Grilla->setObjectName(QStringLiteral("Grilla"));
    Grilla->setModel(Adodc1);
    Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->verticalHeader()->hide();
    Grilla->horizontalHeader()->setStretchLastSection(true);
    Grilla->setFixedSize(660, 320);

    auto *form = new QGridLayout;
    form->addWidget(l2, 0, 0);
    auto *percent = new QHBoxLayout;
    percent->addWidget(tnuevo_precio);
    percent->addWidget(Label1);
    percent->addStretch(1);
    form->addLayout(percent, 0, 1);
    form->addWidget(l4, 1, 0, Qt::AlignRight);
    form->addWidget(crub, 1, 1, Qt::AlignLeft);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_requerir);
    buttons->addWidget(bdisminuir);
    buttons->addStretch(1);
    buttons->addWidget(b_salir);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(l5, 0, Qt::AlignHCenter);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(Grilla, 1);
    // SetFixedSize holds the dialog at its contents' size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(tnuevo_precio, crub);
    setTabOrder(crub, b_requerir);
    setTabOrder(b_requerir, bdisminuir);
    setTabOrder(bdisminuir, b_salir);

    connect(b_requerir, &QPushButton::clicked, this, [this] { cambio(true); });
    connect(bdisminuir, &QPushButton::clicked, this, [this] { cambio(false); });
    connect(b_salir, &QPushButton::clicked, this, &QDialog::reject);

    // The warning box in Form_Load opens inside the constructor, after the grid is filled and
    // before the dialog is shown.
    ActualizoGrilla();
    Form_Load();
    tnuevo_precio->setFocus();
}

void Aumento_Precios::Form_Load()
{
    crub->addItem(QStringLiteral("Todos"), kTodos);
    fillChoices(crub, CargoRubros_Aumento());
    crub->setCurrentIndex(0);
    qvn::msgBox(QStringLiteral("ATENCION, Puede realizar daños irrecuperables en los productos de la Base de "
                               "Datos. Cuidado al modificar precios"),
                qvn::MsgButtons::Ok, qvn::MsgIcon::Exclamation, QStringLiteral("ALERTA DE SISTEMA"));
}

bool Aumento_Precios::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the percentage box selects what it holds.
    if (watched == tnuevo_precio && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, tnuevo_precio, [box = tnuevo_precio] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void Aumento_Precios::cambio(bool raise)
{
    // The box shows blanks where nothing was typed: " 5" and "5 " mean 5.
    bool numeric = false;
    // displayText keeps the mask's blanks, which trimmed removes. An empty box shows two blanks,
    // becomes an empty string and fails toInt, giving the error. The mask allows two digits, so 0
    // to 99 is the whole range.
    const int percent = tnuevo_precio->displayText().trimmed().toInt(&numeric);
    if (!numeric || percent < 0 || percent > 99) {
        error_box::mostrar(QStringLiteral("El porcentaje ingresado es invalido, ingrese un porcentaje válido para "
                                          "generar el aumento masivo de precios"));
        tnuevo_precio->setFocus();
        return;
    }
    std::optional<int> category;
    if (crub->currentData().toInt() != kTodos) {
        category = crub->currentData().toInt();
        // With no entry chosen, the category counts as gone without a database read.
        const qvn::Result<bool> exists = crub->currentIndex() < 0 ? qvn::Result<bool>(false)
                                                                  : qvn::categoryExists(*category);
        if (!exists || !*exists) {
            // A read that says the category is gone gets priceChangeErrorText's wording; a failed
            // read shows its own failure text.
            error_box::mostrar(exists ? qvn::priceChangeErrorText(QStringLiteral("El rubro ") + crub->currentText()
                                                                  + QStringLiteral(" ya no existe."))
                                      : exists.failure);
            return;
        }
    }
    const QString question = raise ? QStringLiteral("¿Esta Seguro de Efectuar el Aumento de Precios?")
                                   : QStringLiteral("¿Esta Seguro de Efectuar una Disminucion de Precios?");
    // Answering No changes nothing and leaves the grid as it was.
    if (qvn::msgBox(question, qvn::MsgButtons::YesNo, qvn::MsgIcon::None, QStringLiteral("Atencion"))
        != qvn::MsgAnswer::Yes)
        return;
    // A failed change has shown its message and changed nothing.
    if (!CambioPrecios(percent, raise, category)) {
        // The grid is read again after a failure too, showing the prices as they stand.
        ActualizoGrilla();
        return;
    }
    qvn::msgBox(QStringLiteral("Se realizo la actualizacion de Precios"), qvn::MsgButtons::Ok,
                qvn::MsgIcon::Information, QStringLiteral("Precios Actualizados"));
    ActualizoGrilla();
}

void Aumento_Precios::ActualizoGrilla()
{
    // The wait cursor covers the read and is restored on both paths, success or error.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid reads the rows it shows, more as it scrolls, and keeps
    // nothing open on the database between reads.
    if (const qvn::Done shown = Adodc1->show(qvn::productosConRubro())) {
        // Column widths in pixels: 130 + 260 + 90 + 140 = 620 of the grid's 660, and the last
        // section stretches over the rest.
        static const int widths[] = {130, 260, 90, 140};
        for (int c = 0; c < 4; ++c)
            Grilla->setColumnWidth(c, widths[c]);
    } else {
        // The read's failure text, worded by priceChangeErrorText.
        error_box::mostrar(qvn::priceChangeErrorText(shown.failure));
    }
    QGuiApplication::restoreOverrideCursor();
}
