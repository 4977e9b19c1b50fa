#pragma once
// A stored ticket recalled into the sale window, where its lines become the
// window's lines like scanned ones.
#include <optional>

class SaleLines;

// Writes the ticket's lines into the sale's lines from row 1 (code, description,
// quantity, list price, line discount, line total after discount), adding
// one row per line, so one empty row stays below them. Returns the next free
// row, or nothing after a failure (reported to the user).
std::optional<int> LlenoGrillaBoleta(SaleLines &lineas, double venta_id);

// Empties the open sale window.
void VacioVentas();
// Shows the ticket in the open sale window: its grid, total_filas, totals.
void Meto_Boleta_Venta(double venta_id);
