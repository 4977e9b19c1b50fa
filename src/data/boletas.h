#pragma once
// Stored tickets (a `ventas` header and the `Pedido` lines of its order):
// finding one by number, reading its lines for the sale, cancellation and
// invoice windows, cancelling a whole ticket, and the invoice's work table.
//
// A ticket stays in ventas/Pedido until its seller's cash close moves it to
// ventas_historico/Pedido_historico; every procedure here looks in the open
// tables first and otherwise in the archive, so a ticket can be shown,
// cancelled or invoiced before and after the close.
//
// The procedures in qvn::data return their failures with the texts the users
// know (the value is then empty and nothing changed); the windows call them
// through widgets/boletas.h, which shows the failure.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/errors.h"
#include "data/money.h"

// Where a ticket lives.
enum class LugarBoleta { NoExiste, Abierta, Historica };

// Ticket numbers are passed as typed numbers: a number that is not whole
// ("1,5") or out of range simply matches no ticket.
//
// Reads a typed ticket number in the regional format; nothing for an empty
// or non-numeric text.
std::optional<double> NumeroBoleta(const QString &text);
// "Error: No existe la boleta ingresada con el numero: " + the number.
QString TextoBoletaNoExiste(double venta_id);

// One line of a ticket as the sale window shows it.
struct LineaBoletaVenta {
    qint64 producto_id = 0;
    QString descrip;
    double cantidad = 0;
    qvn::Money precio_mom;   // list price at the sale
    qvn::Money desc_mom;     // the line's discount amount
    qvn::Money importe;      // unit price charged
};

// A ticket as the cancellation window lists it.
struct BoletaAnulacion {
    qint64 venta_id = 0;
    QString fecha_venta;     // as stored
    QString vendedor;        // the seller's full name, or login name when it has none
    struct Linea {
        qint64 producto_id = 0;
        QString descripcion;
        double cantidad = 0;
        qvn::Money total;    // quantity x unit price charged, to the cent
    };
    QList<Linea> lineas;
    qvn::Money total;        // the sum of the lines' amounts
    qvn::Money pagado;       // what the customer paid: the stored total rounded up to 5 cents
};

// The reason typed in the cancellation-reason dialog.
QString &g_motivo_anulacion();

struct ResultadoAnulacion {
    enum Estado { Anulada, NoExiste, Fallo } estado = Fallo;
    int lineas = 0;
    qvn::Money total;       // the ticket's total (the sum of its lines' amounts, each to the cent), as logged
};

// A ticket with its invoice data, for the invoice window.
struct FacturaBoleta {
    qint64 venta_id = 0;
    QString fecha_venta;
    qvn::Money total_factura;
    std::optional<QString> razon_social, domicilio, cuit;
    std::optional<QString> tipo_imp;   // the tax class's text
    struct Linea {
        qint64 producto_id = 0;
        QString descripcion;
        double cantidad = 0;
        qvn::Money precio_momento;
        qvn::Money desc_momento;
        qvn::Money importe;     // unit price charged
        qvn::Money monto;       // quantity x unit price charged, to the cent
    };
    QList<Linea> lineas;
    // Each the sum of the lines' amounts to the cent, as shown:
    qvn::Money total;      // with discount: the lines' amounts
    qvn::Money total_sd;   // without discount: those and the lines' discounts
};

// The same copy inside the caller's transaction: nothing on success, else
// why it failed (nothing is reported).
std::optional<QString> CopioBoletaTemporal(double venta_id);
// "Se produjo el siguiente error: <description> en el modulo
//  <Funciones.InsertoFacturaTemporal>. Comunique el mensaje al Administrador del Sistema"
QString TextoFallaFacturaTemporal(const QString &description);

inline const char *const kTipoImpInicial = "Consumidor Final";
// A tax class's number by its name, and its name by its number: nothing
// when there is no such class; the database's reason when the look-up
// itself failed.
qvn::Result<std::optional<int>> Busco_tipo_imp_id(const QString &descrip);
qvn::Result<std::optional<QString>> Busco_tipo_imp_descrip(int id);

namespace qvn::data {

// True when the ticket is in `ventas` (not yet cash-closed).
Result<bool> existe_Nro_Venta(double venta_id);
// True when the ticket is in `ventas` or in `ventas_historico`.
Result<bool> EXISTE_BOLETA_VENTA(double venta_id);

// The ticket's lines for the sale window, in the order they were sold, a
// deleted product's description in the window's language `lang`; the
// failure ("Error en la Funcion Meto_Boleta_Venta...").
Result<std::optional<QList<LineaBoletaVenta>>> LeoBoletaVenta(double venta_id, qint16 lang);

// The failure TextoBoletaNoExiste(number) when no line of that ticket can be
// listed.
Result<std::optional<BoletaAnulacion>> LeoBoletaAnulacion(double venta_id);

// Cancels a whole ticket in one transaction: each line's quantity back into
// stock, one `Anulados` row per line (ticket number, sale date, date of the
// cancellation, reason), the lines and the header deleted, and a log row of
// code 3 with the ticket's total. All of it lands or nothing does. A number
// that matches no ticket cancels nothing (NoExiste, with its failure).
// `vendedor` is the number (as text) of the seller who cancels; the rows
// carry no seller when it is no number.
Result<ResultadoAnulacion> AnuloBoleta(double venta_id, const QString &motivo, const QString &vendedor);

// The failure when the ticket does not exist ("Error, la factura seleccionada no
// existe. Vuelva a Intentarlo") or cannot be read.
Result<std::optional<FacturaBoleta>> LeoFactura(double venta_id);

// Replaces the contents of `temp_factura` with the lines of one ticket.
Done InsertoFacturaTemporal(double venta_id);

// The buyer's tax classes in table order; the failure.
Result<std::optional<QStringList>> LeoTiposImp();

}  // namespace qvn::data
