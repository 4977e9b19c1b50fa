/*
 * Keeps at most one Qt base translator installed. Each call first removes and frees the one
 * installed before. Then, only for language 1, it loads the Spanish qtbase file from Qt's
 * translations folder and installs it, keeping it in a function-local static.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace qvn {

namespace {
std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
}  // namespace

bool loadQtTranslations(qint16 lang)
{
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    if (lang != 1)
        return true;   // the texts Qt is written with
    auto translator = std::make_unique<QTranslator>();
    // A failed load returns with none installed.
    if (!translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

}  // namespace qvn
