/*
 * Turns a stored status into a label: known values are translated, others go through
 * capitalizedStatus.
 */
#include "Projects/ProjectStatusText.h"

#include <QCoreApplication>

QString statusTitle(const QString &status)
{
    static const std::pair<const char *, const char *> known[] = {
        {"active", QT_TRANSLATE_NOOP("ProjectStatus", "Active")},
        {"inactive", QT_TRANSLATE_NOOP("ProjectStatus", "Inactive")},
        {"archived", QT_TRANSLATE_NOOP("ProjectStatus", "Archived")},
    };
    for (const auto &[raw, title] : known) {
        // The match is exact, so "ACTIVE" falls through and reads "Active" untranslated.
        if (status == QLatin1String(raw))
            return QCoreApplication::translate("ProjectStatus", title);
    }
    return capitalizedStatus(status);
}

QString capitalizedStatus(const QString &status)
{
    QString text = status.toLower();
    bool wordStart = true;
    for (QChar &c : text) {
        // Only white space starts a new word: "on-hold now" becomes "On-hold Now".
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return text;
}
