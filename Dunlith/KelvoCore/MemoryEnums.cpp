/*
 * Gives the titles of memory kinds and reliability grades, in English and in the user's language.
 * Private switches map each value to an English literal marked for Qt's translation tools, and the
 * public functions look that literal up when called, so a title follows the translator installed
 * at that moment. The context in each marker must equal the one passed to translate(), or the
 * translation is not found.
 */
#include "KelvoCore/NodeKind.h"
#include "KelvoCore/Reliability.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

const char *englishNodeKindTitle(NodeKind kind)
{
    // Without a default case the compiler can warn when a new kind has no title; the return below
    // serves values outside the enumeration.
    switch (kind) {
    case NodeKind::Architecture: return QT_TRANSLATE_NOOP("NodeKind", "Architecture");
    case NodeKind::Decision: return QT_TRANSLATE_NOOP("NodeKind", "Technical Decision");
    case NodeKind::Feature: return QT_TRANSLATE_NOOP("NodeKind", "Feature");
    case NodeKind::Module: return QT_TRANSLATE_NOOP("NodeKind", "Module");
    case NodeKind::Issue: return QT_TRANSLATE_NOOP("NodeKind", "Known Issue");
    case NodeKind::Task: return QT_TRANSLATE_NOOP("NodeKind", "Task");
    case NodeKind::Note: return QT_TRANSLATE_NOOP("NodeKind", "Note");
    case NodeKind::File: return QT_TRANSLATE_NOOP("NodeKind", "File");
    }
    return "";
}

const char *englishReliabilityTitle(Reliability reliability)
{
    switch (reliability) {
    case Reliability::Verified: return QT_TRANSLATE_NOOP("Reliability", "Verified");
    case Reliability::Inferred: return QT_TRANSLATE_NOOP("Reliability", "Inferred");
    case Reliability::Outdated: return QT_TRANSLATE_NOOP("Reliability", "Outdated");
    case Reliability::NeedsReview: return QT_TRANSLATE_NOOP("Reliability", "Needs Review");
    }
    return "";
}

// A count followed by the grade's title, in the grammatical number of the count.
const char *countedReliabilityTitle(Reliability reliability)
{
    switch (reliability) {
    case Reliability::Verified: return QT_TRANSLATE_N_NOOP("Reliability", "%1 Verified");
    case Reliability::Inferred: return QT_TRANSLATE_N_NOOP("Reliability", "%1 Inferred");
    case Reliability::Outdated: return QT_TRANSLATE_N_NOOP("Reliability", "%1 Outdated");
    case Reliability::NeedsReview: return QT_TRANSLATE_N_NOOP("Reliability", "%1 Needs Review");
    }
    return "";
}

} // namespace

// Stays English whatever translator is installed.
QString englishTitle(NodeKind kind)
{
    return QString::fromLatin1(englishNodeKindTitle(kind));
}

QString title(NodeKind kind)
{
    return QCoreApplication::translate("NodeKind", englishNodeKindTitle(kind));
}

QString title(Reliability reliability)
{
    return QCoreApplication::translate("Reliability", englishReliabilityTitle(reliability));
}

QString countedTitle(Reliability reliability, qint64 count)
{
    // Clamped before the cast, since 4294967297 would otherwise wrap to 1 and pick the singular
    // form.
    const int number = int(std::min<qint64>(count, std::numeric_limits<int>::max()));
    // The number only chooses the plural form: translate() fills in %n, and these texts hold %1,
    // which is still there for the caller to replace.
    return QCoreApplication::translate("Reliability", countedReliabilityTitle(reliability), nullptr, number);
}
