/*
 * Gives a link kind its display text, falling back to the kind itself when the table does not hold
 * it.
 */
#include "KnowledgeGraph/GraphLink.h"

#include <QCoreApplication>
#include <QHash>

QString linkTitle(const QString &kind)
{
    // The table keeps untranslated texts and translate() runs on each call, so the static table
    // does not freeze the language.
    static const QHash<QString, const char *> titles {
        {QStringLiteral("contains"), QT_TRANSLATE_NOOP("GraphLink", "contains")},
        {QStringLiteral("worked on"), QT_TRANSLATE_NOOP("GraphLink", "worked on")},
        {QStringLiteral("changed"), QT_TRANSLATE_NOOP("GraphLink", "changed")},
        {QStringLiteral("ran"), QT_TRANSLATE_NOOP("GraphLink", "ran")},
        {QStringLiteral("wrote"), QT_TRANSLATE_NOOP("GraphLink", "wrote")},
    };
    const auto found = titles.constFind(kind);
    return found == titles.cend() ? kind : QCoreApplication::translate("GraphLink", *found);
}
