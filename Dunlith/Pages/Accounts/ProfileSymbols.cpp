/*
 * Looks up the spoken words for a symbol identifier in a fixed table and translates them on the
 * way out. A symbol added to the editor needs an entry here to be told apart by ear.
 */
#include "Pages/Accounts/ProfileSymbols.h"

#include <QHash>

QString ProfileSymbols::label(const QString &symbol)
{
    // Built once, on the first call. It holds the source texts, which QT_TR_NOOP only marks for
    // translation, so a later change of language still takes effect.
    static const QHash<QString, const char *> words {
        {QStringLiteral("person.fill"), QT_TR_NOOP("Person")},
        {QStringLiteral("briefcase.fill"), QT_TR_NOOP("Briefcase")},
        {QStringLiteral("house.fill"), QT_TR_NOOP("House")},
        {QStringLiteral("graduationcap.fill"), QT_TR_NOOP("Graduation cap")},
        {QStringLiteral("star.fill"), QT_TR_NOOP("Star")},
        {QStringLiteral("bolt.fill"), QT_TR_NOOP("Lightning bolt")},
        {QStringLiteral("flame.fill"), QT_TR_NOOP("Flame")},
        {QStringLiteral("leaf.fill"), QT_TR_NOOP("Leaf")},
        {QStringLiteral("heart.fill"), QT_TR_NOOP("Heart")},
        {QStringLiteral("moon.fill"), QT_TR_NOOP("Moon")},
        {QStringLiteral("sparkles"), QT_TR_NOOP("Sparkles")},
        {QStringLiteral("globe.europe.africa.fill"), QT_TR_NOOP("Globe")},
        {QStringLiteral("building.2.fill"), QT_TR_NOOP("Buildings")},
        {QStringLiteral("hammer.fill"), QT_TR_NOOP("Hammer")},
        {QStringLiteral("paintbrush.fill"), QT_TR_NOOP("Paintbrush")},
        {QStringLiteral("book.fill"), QT_TR_NOOP("Book")},
        {QStringLiteral("cpu.fill"), QT_TR_NOOP("Processor")},
        {QStringLiteral("gamecontroller.fill"), QT_TR_NOOP("Game controller")},
        {QStringLiteral("airplane"), QT_TR_NOOP("Aeroplane")},
        {QStringLiteral("cup.and.saucer.fill"), QT_TR_NOOP("Cup and saucer")},
    };
    const auto found = words.constFind(symbol);
    // The end check must come before the dereference: "briefcase.fill" yields "Briefcase", while
    // an identifier not in the table yields the general word.
    return found == words.cend() ? tr("Icon") : tr(*found);
}
