/*
 * Keeps the fixed facts of the widget kinds in one table and answers the lookups from it. The
 * public lookups all go through entry(), which turns the enumerator's value into a row index, so
 * the rows and the enumeration have to change together. Texts are stored untranslated and go
 * through the translator on each call, so nothing here has to be rebuilt when the language
 * changes.
 */
#include "Dashboards/WidgetKind.h"

#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QCoreApplication>
#include <QHashFunctions>

namespace {

struct Entry
{
    // The untranslated source text, which is also the key the translator looks up.
    const char *title;
    const char *summary;
    QString symbol;
    BentoSize added;
};

// In the order of the enumeration.
const Entry &entry(WidgetKind kind)
{
    // Built on the first call and kept, so the returned references stay valid. A row too many does
    // not compile, but a row too few does, and leaves the last kind with a null title and summary.
    static const std::array<Entry, 10> entries {{
        {QT_TRANSLATE_NOOP("WidgetKind", "Recent Projects"),
         QT_TRANSLATE_NOOP("WidgetKind", "Projects Kelvo AI worked on most recently."), u"folder"_symbol, BentoSize::Large},
        {QT_TRANSLATE_NOOP("WidgetKind", "AI Accounts"),
         QT_TRANSLATE_NOOP("WidgetKind", "Your Claude accounts and which ones are running."), u"person.2"_symbol,
         BentoSize::Medium},
        // The Memory page's symbol.
        {QT_TRANSLATE_NOOP("WidgetKind", "Memory Status"),
         QT_TRANSLATE_NOOP("WidgetKind", "How much Kelvo AI knows, and how reliable it is."), u"square.stack.3d.up"_symbol,
         BentoSize::Medium},
        {QT_TRANSLATE_NOOP("WidgetKind", "Active Tasks"),
         QT_TRANSLATE_NOOP("WidgetKind", "Open and in-progress tasks across projects."), u"checklist"_symbol,
         BentoSize::Medium},
        {QT_TRANSLATE_NOOP("WidgetKind", "Recent Activity"),
         QT_TRANSLATE_NOOP("WidgetKind", "What changed in memory, and which AI did it."), u"clock.arrow.circlepath"_symbol,
         BentoSize::Large},
        {QT_TRANSLATE_NOOP("WidgetKind", "Knowledge Graph"),
         QT_TRANSLATE_NOOP("WidgetKind", "A glimpse of the knowledge graph."), u"circle.hexagongrid"_symbol,
         BentoSize::Medium},
        {QT_TRANSLATE_NOOP("WidgetKind", "Active Projects"),
         QT_TRANSLATE_NOOP("WidgetKind", "How many projects are active."), u"square.stack.3d.up"_symbol, BentoSize::Small},
        {QT_TRANSLATE_NOOP("WidgetKind", "Context Optimization"),
         QT_TRANSLATE_NOOP("WidgetKind", "Context served to AIs, with estimated size."),
         u"arrow.down.right.and.arrow.up.left"_symbol, BentoSize::Small},
        {QT_TRANSLATE_NOOP("WidgetKind", "Token Usage"),
         QT_TRANSLATE_NOOP("WidgetKind", "Claude Code token usage over the last 7 days, from its local logs."),
         u"gauge.with.dots.needle.33percent"_symbol, BentoSize::Small},
        {QT_TRANSLATE_NOOP("WidgetKind", "Claude limits"),
         QT_TRANSLATE_NOOP("WidgetKind", "Session and weekly limits of each Claude account."), u"hourglass"_symbol,
         BentoSize::Large},
    }};
    // The kind has to be one of the enumerators, 0 to 9: graphPreview is 5 and gets the sixth row,
    // "Knowledge Graph".
    return entries[std::size_t(kind)];
}

} // namespace

QString title(WidgetKind kind)
{
    // The context has to match the one in the table's QT_TRANSLATE_NOOP marks, or the lookup finds
    // nothing and returns the English source.
    return QCoreApplication::translate("WidgetKind", entry(kind).title);
}

QString summary(WidgetKind kind)
{
    return QCoreApplication::translate("WidgetKind", entry(kind).summary);
}

QString systemImage(WidgetKind kind)
{
    return entry(kind).symbol;
}

BentoSize sizeWhenAdded(WidgetKind kind)
{
    return entry(kind).added;
}

size_t qHash(WidgetKind kind, size_t seed)
{
    return qHash(toRaw(kind), seed);
}
