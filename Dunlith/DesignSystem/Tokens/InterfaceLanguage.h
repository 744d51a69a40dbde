#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QSettings;

// The language the interface is shown in, and the locale that dates and numbers are
// formatted with so that they match it. The language is chosen once per run (install() at
// start), from the preference "AppleLanguages" when it holds a list, else from the desktop's
// language order; a change of the preference shows at the next start.
class InterfaceLanguage
{
public:
    InterfaceLanguage() = delete;

    // The languages the interface is translated into; the first is the source language.
    static const QStringList &localizations();

    // The best of localizations() for a language order such as ["fr-CA", "en"]: the first
    // entry whose language part is one of ours, else the source language "en".
    static QString preferredLocalization(const QStringList &userLanguages);
    // The language order that decides: the stored "AppleLanguages" list when present and not
    // empty, else the desktop's (systemLanguages).
    static QStringList userLanguages(const QSettings &preferences, const QStringList &systemLanguages);

    // Chooses the language from the preferences and the desktop, and installs the French
    // translations (ours and Qt's own, where present) when French is chosen. Call once at start.
    static void install(QCoreApplication &app);

    // The language shown in this run ("en" or "fr"); chosen on first use when install() has
    // not run.
    static QString shownLanguage();
    // fr_FR when the shown language is French, else en_GB.
    static QLocale locale();
    static QLocale localeFor(const QString &localization);

    // A text of the interface looked up where it is written, in the application's string
    // table with the text itself as the key; unchanged when the table has no entry. Callers
    // mark such texts with QT_TRANSLATE_NOOP("Kelvo", "..."). Never for data (names, titles,
    // paths): those are shown as typed.
    static QString localized(const char *sourceText);
    static QString localized(const QString &sourceText);
    static constexpr const char *stringTableContext = "Kelvo";
};
