#pragma once
// The form in which a product's name is compared by the search by name:
// letter case folded and accents taken off ("Pan Francés" and "pan frances"
// read alike), but "ñ" stays apart from "n". The search's comparison and the
// name index both fold with it, the typed text as well as the names.
#include <QByteArray>
#include <QString>

namespace qvn {

QString foldName(QStringView text);

// The same on UTF-8 text, without a detour through QString for the usual
// names (Latin letters, with or without accents).
QByteArray foldNameUtf8(const char *text, int length);

}  // namespace qvn
