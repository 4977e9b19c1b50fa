#pragma once
// The various reports: day-based reports chosen with day, month and year
// boxes (editable: a day may be picked or typed): the archived sales of one
// day ("Caja2.rpt"), the cancelled lines of the sales of one day
// ("anulaoo.rpt"), the cash-close totals of one day ("turnos.rpt") and the
// product totals of a range of days ("cierre.rpt"); the last three refill
// their work table first. It also opens the profit window. Every report
// reads archived data, present only after a cash close.
//
// The typed texts are read as whole numbers forming a real date, or the date
// message shows and nothing runs; a failed refill shows one error and no
// report. No menu in use reaches this window (its menu item is hidden).
#include <QDate>
#include <functional>
#include <optional>
#include <utility>

#include "reports/report_frame.h"

class QGroupBox;

class Reportes : public qvn::reports::ReportDialog {
    Q_OBJECT
public:
    explicit Reportes(QWidget *parent = nullptr);

    // Opens the window modally (one at a time), centred on the screen.
    static void mostrar(QWidget *owner);

    // The fixed waits between the steps of a report (milliseconds); tests
    // replace them.
    using Pause = std::function<void(int ms)>;
    static void setPause(Pause pause);

    // The user condition of the two day reports: nothing for "Todos", else
    // the number of the login name shown in cusu.
    void ejecutoConsulta2();
    // The cancelled tickets of the chosen day into the work table; the day,
    // or nothing when the boxes hold no date.
    std::optional<QDate> ejecutoConsulta_Anu();
    // The closes between the two chosen days into the work table; the days,
    // or nothing when the boxes hold no date.
    std::optional<std::pair<QDate, QDate>> ejecutoConsulta3();

    QLabel *ltitulo, *lnota;
    QComboBox *cdia, *cmes, *cano, *cusu;
    QComboBox *cdia2, *cmes2, *cano2;
    QComboBox *cdia3, *cmes3, *cano3, *cdia4, *cmes4, *cano4;
    QPushButton *b2, *banu, *Requerir2, *Requerir3, *detalle_bruto, *rep_other, *boton_volver;
    QGroupBox *fra_factura;   // hidden: nothing shows it
    QLineEdit *venta_id;
    QPushButton *b1;

private:
    void buildLayout();
    void Form_Load();
    void b2_Click();
    void banu_Click();
    void Requerir2_Click();
    void Requerir3_Click();
    void detalle_bruto_Click();
    void b1_Click();

    std::optional<qint64> filtro_vendedor;
    bool m_refilled = false;
};
