// The sale window's ends: storing the sale and handing it to the payment
// window, the delete mode, the dialogs it opens, and its close (the cash close).
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "db/errors.h"
#include "widgets/venta.h"
#include "platform/msgbox.h"
#include "platform/regional.h"
#include "sale/Cierre_Caja.h"
#include "sale/Dravel_Nro_Bol.h"
#include "sale/dravel.h"
#include "sale/dravel_cant.h"
#include "sale/dravel_rules.h"
#include "sale/pago.h"
#include "widgets/error_box.h"
#include "widgets/window_host.h"

using namespace dravel_rules;

// Stores the lines on screen as one sale, in one transaction (every row or
// none). On a failure its one message has been shown, nothing was stored
// and the sale stays on screen;
// cerrarCuenta2 then has nothing to hand over.
void dravel::ProcesoVenta2()
{
    m_ventaGuardada.reset();
    Label1->clear();
    if (const qvn::Result<qvn::StoredSale> stored = qvn::storeSale(m_lines->all(), qvn::session().usuario_id))
        m_ventaGuardada = *stored;
}

// Hands the sale just stored to the payment window and shows it. However
// that window ends, the sale window then starts a new sale: the lines are
// stored, and a second Enter must not store them again.
void dravel::cerrarCuenta2()
{
    if (!m_ventaGuardada)
        return;
    const qint64 ticket = m_ventaGuardada->ticket;
    m_ventaGuardada.reset();

    pago window(this);
    window.onLastTicket = [this](const QString &number) { Lventa->setText(number); };
    window.onSaleClosed = [this] { reinicio_cuenta2(); };
    window.cargarVenta(ticket, m_lines->all());
    act_cantidad();
    qvn::runModal(window);
    window.cerrarVenta();
    focoCodigo();
}

// Delete mode: the line of the typed code loses the quantity of the
// quantity box, or goes when that is all it has.
void dravel::Eliminado2()
{
    try {
        if (!MuestroProducto())
            return;
        SaleLines &l = *m_lines;
        const int row = l.find(m_product.code);
        if (row < 0)
            return;
        // The line keeps the price it charges: its discount and amount
        // follow the quantity that remains.
        const double removed = numberIn(tcant->text());
        const qvn::SaleLineValues &line = l.line(row);
        if (removed < double(line.quantity)) {
            const double q = double(line.quantity) - removed;
            if (q != std::trunc(q))
                throw SaleError(QStringLiteral("La cantidad \"%1\" no es un numero entero").arg(tcant->text()));
            l.change(row, qint64(q));
        } else {
            l.remove(row);
        }
        generoTotalAbonar2();
    } catch (const SaleError &e) {
        error_box::mostrar(qvn::ventasErrorText(QStringLiteral("Eliminado2"), e.description()));
    }
}

// The quantity dialog (F4): the quantity it accepts lands in unNum and tcant.
void dravel::showQuantityDialog()
{
    dravel_cant dialog(&unNum, tcant, this);
    qvn::runModal(dialog);
}

// The ticket-number dialog (F12 and its button): a stored ticket recalled
// into this window, and possibly cancelled.
void dravel::showTicketNumberDialog()
{
    Dravel_Nro_Bol dialog(this);
    qvn::runModal(dialog);
}

// The cash close of the seller's box: shown modally, the window finishes
// closing when the user has left it. It enables the change of user again.
void dravel::runCashClose()
{
    Cierre_Caja::mostrar(qvn::windowHost() ? qvn::windowHost()->hostWindow() : this);
}

void dravel::closeEvent(QCloseEvent *event)
{
    qvn::session().dravelOpen = false;
    runCashClose();
    QMdiSubWindow::closeEvent(event);
    event->accept();
    // Closed for good: the next opening builds a new window.
    if (s_instance == this)
        s_instance = nullptr;
}
