/*
 * Picks the interface language once per run and serves the locale and translated texts that go
 * with it. The choice runs from the stored or desktop language order through
 * preferredLocalization() to g_shown, which install() or the first shownLanguage() fills. The
 * mutex guards that value, so it can be read from any thread. Translators are loaded by install()
 * alone: without that call, localized() gives back its source text even when the chosen language
 * is French.
 */
#include "DesignSystem/Tokens/InterfaceLanguage.h"

#include "DesignSystem/Tokens/AppLanguage.h"
#include "Platform/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMutex>
#include <QSettings>
#include <QTranslator>

#include <optional>

namespace {
QMutex g_mutex;
std::optional<QString> g_shown;

QString chooseFromEnvironment()
{
    // The settings object lives only for this call, so a later change of the preference has no
    // effect on the value already kept in g_shown.
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    return InterfaceLanguage::preferredLocalization(
        InterfaceLanguage::userLanguages(*preferences, QLocale::system().uiLanguages()));
}
} // namespace

const QStringList &InterfaceLanguage::localizations()
{
    static const QStringList ours{QStringLiteral("en"), QStringLiteral("fr")};
    return ours;
}

QString InterfaceLanguage::preferredLocalization(const QStringList &userLanguages)
{
    // The user's order decides, not ours: ["de-DE", "fr-CA", "en"] skips "de" and gives "fr". Both
    // separators are cut because codes come as "fr-CA" or "fr_CA", and lower case lets "FR" match.
    for (const QString &code : userLanguages) {
        const QString language = code.section(QLatin1Char('-'), 0, 0)
                                     .section(QLatin1Char('_'), 0, 0)
                                     .toLower();
        if (localizations().contains(language))
            return language;
    }
    return localizations().constFirst();
}

QStringList InterfaceLanguage::userLanguages(const QSettings &preferences,
                                             const QStringList &systemLanguages)
{
    const std::optional<QStringList> stored = AppLanguage::storedLanguages(preferences);
    // An empty stored list counts as no preference; returned as it is, it would force English
    // whatever the desktop says.
    if (stored && !stored->isEmpty())
        return *stored;
    return systemLanguages;
}

void InterfaceLanguage::install(QCoreApplication &app)
{
    const QString language = chooseFromEnvironment();
    {
        // The choice is made before the lock is taken, so the lock covers only the assignment.
        QMutexLocker lock(&g_mutex);
        g_shown = language;
    }
    // The texts in the code are already in the source language, so it needs no translator.
    if (language == localizations().constFirst())
        return;
    const QString suffix = QLatin1Char('_') + language + QStringLiteral(".qm");
    const QDir ours(QStringLiteral(":/i18n"));
    for (const QString &file : ours.entryList({QLatin1Char('*') + suffix}, QDir::Files)) {
        // The application owns the translator, which must outlive this function because
        // installTranslator() only refers to it. One that fails to load is deleted at once.
        auto *translator = new QTranslator(&app);
        if (translator->load(ours.filePath(file)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    // Qt's own texts (standard buttons, dialogs, media errors), when the translations package
    // is installed: the "qt" catalogue brings those of every Qt module it depends on.
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

QString InterfaceLanguage::shownLanguage()
{
    // The lock is held while choosing, so two threads asking first cannot settle on different
    // languages. QMutex is not recursive: chooseFromEnvironment() must not call back into this
    // method.
    QMutexLocker lock(&g_mutex);
    if (!g_shown)
        g_shown = chooseFromEnvironment();
    return *g_shown;
}

QLocale InterfaceLanguage::locale()
{
    return localeFor(shownLanguage());
}

QLocale InterfaceLanguage::localeFor(const QString &localization)
{
    // Anything but "fr" falls to en_GB, which writes the day before the month and uses the 24-hour
    // clock.
    return QLocale(localization == QLatin1String("fr") ? QStringLiteral("fr_FR")
                                                       : QStringLiteral("en_GB"));
}

QString InterfaceLanguage::localized(const char *sourceText)
{
    return QCoreApplication::translate(stringTableContext, sourceText);
}

QString InterfaceLanguage::localized(const QString &sourceText)
{
    // translate() takes its source as UTF-8. The temporary byte array lasts until the call
    // returns, and the result is a string of its own.
    return localized(sourceText.toUtf8().constData());
}
