#pragma once
// The everyday settings: the interface language, the quantity step of the
// sale window's "*" and "/" keys, the ticket-printing question, the discount
// options and the sellers' view of the cash close, and the company data
// printed on invoices. Each group is stored by its own "Guardar" button.
// The language takes effect at once: the main window's menus and this window
// are recaptioned (the main window hands in how its menus are recaptioned).
// The other settings are read back into the session after their save.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Configurator_Basico : public QDialog {
    Q_OBJECT
public:
    explicit Configurator_Basico(QWidget *parent = nullptr, std::function<void()> recaptionMenus = {});

    QLabel *l4;
    QComboBox *clang;
    QPushButton *b_guard_idioma;
    QLabel *Label2;
    QLabel *Label3;
    QGroupBox *Frame3;
    QLabel *Label17;
    QComboBox *ccant;
    QPushButton *guardo_panel;
    QGroupBox *fconf;
    QLabel *Label7;
    QCheckBox *Check_imp;
    QLabel *Label8;
    QRadioButton *o1;
    QLabel *Label9;
    QRadioButton *Option1;
    QLabel *Label1;
    QPushButton *Requerir;
    QGroupBox *Frame1;
    QLabel *Label4;
    QCheckBox *Check_desc;
    QLabel *Label6;
    QCheckBox *chkImtDesc;
    QLabel *Label18;
    QCheckBox *c_caja;
    QLabel *Label5;
    QPushButton *Requerir2;
    QGroupBox *Frame2;
    QLabel *companyLabels[7];   // Label10 .. Label16
    QLineEdit *tnom;
    QLineEdit *tdir;
    QLineEdit *ttel;
    QLineEdit *tcuit;
    QLineEdit *tini;
    QLineEdit *ting;
    QLineEdit *tnum;
    QPushButton *bguardo3;
    QPushButton *b_salir;

    void b_guard_idioma_Click();
    void guardo_panel_Click();
    void Requerir_Click();
    void Requerir2_Click();
    void bguardo3_Click();

private:
    void buildLanguageAndPanel();
    void buildSaleWindowGroups();
    void buildCompanyGroup();
    void Form_Load();
    void idioma();

    std::function<void()> m_recaptionMenus;
};
