#pragma once
// The barcode label window: the typed text drawn as a Code 39 barcode in one
// of three sizes, copied to the clipboard at every change, and printed as a
// label on the default printer. Spanish only; touches no table.
#include <QDialog>
#include <QImage>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

class BarCodeGen : public QDialog {
    Q_OBJECT
public:
    explicit BarCodeGen(QWidget *parent = nullptr);

    // The sizes: picture height in pixels and font size in points.
    struct Size {
        int height;
        int fontSize;
    };
    static constexpr std::array<Size, 3> kSizes{{{56, 8}, {96, 10}, {120, 14}}};

    QLabel *Label1;
    QLineEdit *Text1;
    QLabel *Label2;
    QScrollArea *marco;
    QLabel *Picture1;
    QGroupBox *Frame1;
    std::array<QRadioButton *, 3> optSize{};   // "optSize(0)" ... "optSize(2)"
    QPushButton *cmdPrint;
    QPushButton *cmdExit;

    // The barcode last drawn.
    QImage picture() const { return m_picture; }

    void optSize_Click(int index);
    void cmdPrint_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Text1_Change();

    QImage m_picture;
    int m_height = kSizes[1].height;
    int m_fontSize = kSizes[1].fontSize;
    bool m_shown = false;
};
