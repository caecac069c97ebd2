/*
 * Gives the application a translator for Qt's texts when the interface is Japanese; another
 * language needs none and counts as success.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/ResourceStrings.h"

bool LoadQtTranslations()
{
    if (CurrentResLanguage() != ResLanguage::Japanese)
        return true;
    // The application owns the translator, which must outlive this call to stay in use.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
