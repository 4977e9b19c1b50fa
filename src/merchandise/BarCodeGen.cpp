/*
 * Draws the typed text as a barcode in a scrollable white picture. It redraws on every keystroke
 * and on every change of the three size options, and puts each new picture on the clipboard. The
 * size options set the height and font size kept in m_height and m_fontSize. Text1_Change does
 * every drawing, so m_picture, the shown picture and the clipboard all come from the same drawing.
 * The first showing selects the medium size, which triggers the first drawing. Printing sends
 * m_picture to the printer at a fixed spot, after refusing text that has no drawable character.
 */
#include "merchandise/BarCodeGen.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "data/session.h"
#include "merchandise/ModuleBarcode.h"
#include "platform/msgbox.h"
#include "platform/option_choice.h"
#include "platform/printer.h"
#include "widgets/error_box.h"

namespace {

// Where the label goes on the page, in twips from the printable area's
// top-left corner, and the size of one picture pixel there (96 per inch).
constexpr double kLabelLeft = 5000;
constexpr double kLabelTop = 5000;
// Twips are 1/1440 inch, so one pixel at 96 per inch is 15 twips; a picture 200 pixels wide prints
// 3000 twips, about 2.1 inches, wide.
constexpr double kTwipsPerPixel = 1440.0 / 96.0;

}  // namespace

BarCodeGen::BarCodeGen(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BarCodeGen"));
    setWindowTitle(QStringLiteral("Generador de Codigo de Barras"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Ingrese el Numero que desea Convertir"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Set before textChanged is connected, so nothing is drawn here; the first drawing comes from
    // showEvent.
    Text1 = new QLineEdit(QStringLiteral("77912345"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);

    Label2 = new QLabel(QStringLiteral("Codigo de Barras"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Picture1 = new QLabel;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);
    QFont bold = Picture1->font();
    bold.setBold(true);
    Picture1->setFont(bold);
    // Long texts give wide barcodes: the picture scrolls.
    marco = new QScrollArea(this);
    marco->setObjectName(QStringLiteral("marco"));
    marco->setWidget(Picture1);
    // The label keeps the picture's own size, which Text1_Change sets, so a picture wider than the
    // 560-pixel area scrolls instead of being squeezed.
    marco->setWidgetResizable(false);
    marco->setFrameShape(QFrame::NoFrame);
    // Not a stop of the Tab key: from the text it goes on to the sizes.
    marco->setFocusPolicy(Qt::NoFocus);
    marco->setFixedSize(560, 150);
    QPalette area = marco->palette();
    area.setColor(QPalette::Window, Qt::white);
    marco->setPalette(area);
    marco->setBackgroundRole(QPalette::Window);

    Frame1 = new QGroupBox(QStringLiteral("Tamaño"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const char *const captions[] = {"Chico", "Mediano", "Grande"};
    auto *sizes = new QHBoxLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        optSize[i] = new QRadioButton(QString::fromLatin1(captions[i]), Frame1);
        optSize[i]->setObjectName(QStringLiteral("optSize(%1)").arg(i));
        sizes->addWidget(optSize[i]);
        // Each option passes its own index, which optSize_Click uses to pick its row of kSizes.
        qvn::onChosen(optSize[i], this, [this, i] { optSize_Click(i); });
    }

    cmdPrint = new QPushButton(QStringLiteral("Imprimir"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExit = new QPushButton(QStringLiteral("Salir"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton *b : {cmdPrint, cmdExit})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Frame1);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint, 0, Qt::AlignBottom);
    buttons->addWidget(cmdExit, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addWidget(Text1);
    layout->addWidget(Label2);
    layout->addWidget(marco);
    layout->addLayout(buttons);
    // The window takes exactly the size its contents ask for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void BarCodeGen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first showing starts at the medium size; coming back to the window
    // later keeps the size chosen.
    if (!m_shown) {
        m_shown = true;
        // setChecked on an option that is already checked changes nothing, so in that case the
        // drawing is asked for directly.
        if (optSize[1]->isChecked())
            optSize_Click(1);
        else
            optSize[1]->setChecked(true);   // draws through the option's choice
        // Focus and selection let the first keystroke replace the sample text.
        Text1->setFocus();
        Text1->selectAll();
    }
}

void BarCodeGen::optSize_Click(int index)
{
    // An index outside kSizes is ignored, leaving the current size and picture as they are.
    if (index < 0 || index >= int(kSizes.size()))
        return;
    m_height = kSizes[index].height;
    m_fontSize = kSizes[index].fontSize;
    Text1_Change();
}

void BarCodeGen::Text1_Change()
{
    QFont font = Picture1->font();
    // The picture's bold font at the chosen size; for example, the large option draws with
    // 14-point text in a picture 120 pixels tall.
    font.setPointSize(m_fontSize);
    m_picture = DrawBarcode(Text1->text(), m_height, font);
    Picture1->setPixmap(QPixmap::fromImage(m_picture));
    Picture1->resize(m_picture.size());
    // Clearing first drops whatever the clipboard held; the step is skipped when the application
    // has no clipboard.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setImage(m_picture);
    }
}

void BarCodeGen::cmdPrint_Click()
{
    // A label without any character Code 39 can draw would carry bars that
    // say nothing.
    const QString text = Text1->text();
    // Case is ignored in this test, so lower-case letters count as drawable; text made only of
    // characters Code 39 lacks shows the message and prints nothing.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return qvn::isCode39Character(c.toUpper()); })) {
        qvn::msgBox(QStringLiteral("No hay ningun codigo para imprimir. Ingrese el Numero que desea Convertir"),
                    qvn::MsgButtons::Ok, qvn::MsgIcon::Critical, QStringLiteral("Atencion"));
        Text1->setFocus();
        return;
    }
    // A picture never drawn, as when printing comes before the first showing, is drawn now from
    // the current text and size.
    if (m_picture.isNull())
        Text1_Change();
    qvn::Printer &p = qvn::printer();
    p.setDocumentName(QStringLiteral("codigo-de-barras"));
    p.setLanguage(qvn::session().lang);
    p.paintPicture(m_picture, kLabelLeft, kLabelTop, m_picture.width() * kTwipsPerPixel,
                   m_picture.height() * kTwipsPerPixel);
    // endDoc sends the page; a failure is reported with the printer's own last error and the
    // window stays open.
    p.endDoc();
    if (p.failed())
        error_box::mostrar(QStringLiteral("No se pudo imprimir el Codigo de Barras: ") + p.lastError());
}
