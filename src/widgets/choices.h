#pragma once
// Puts what the shared look-ups return into a window's own controls.
#include "widgets/Funciones_usuarios.h"

class QComboBox;
class QListWidget;
class QWidget;

// Appends the entries (what the control holds already stays), each with its
// row number as item data (QComboBox::currentData()); then shows and selects
// the first entry when the list asks for it.
void fillChoices(QComboBox *combo, const qvn::ChoiceList &list);
void fillChoices(QListWidget *widget, const qvn::ChoiceList &list);

// Writes each text into the window's text box of that name.
void fillBoxes(QWidget *window, const qvn::CompanyBoxes &boxes);
