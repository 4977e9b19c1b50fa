#pragma once
// A stored ticket recalled into the sale window, where its lines become the
// window's lines like scanned ones.
class SaleLines;

// Adds the ticket's lines to the sale's lines (code, description, quantity,
// list price, line discount, line total after discount), one line each.
// False after a failure (reported to the user).
bool LlenoGrillaBoleta(SaleLines &lineas, double venta_id);

// Empties the open sale window.
void VacioVentas();
// Shows the ticket in the open sale window: its lines and totals. False
// when its lines could not be read (reported to the user; nothing shown).
bool Meto_Boleta_Venta(double venta_id);
