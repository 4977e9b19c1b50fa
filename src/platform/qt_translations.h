#pragma once
// Qt's own texts (the standard buttons "Yes", "No", "OK", "Cancel", the
// line edit's menu...) in the interface language: Qt's translations as the
// system installs them (Debian's qt6-translations-l10n), Spanish for the
// language setting 1 and Qt's own English for any other value. Calling it
// again replaces the translation loaded before.
#include <QtGlobal>

namespace qvn {

// False when the Spanish translation is not installed (Qt's English stays).
bool loadQtTranslations(qint16 lang);

}  // namespace qvn
