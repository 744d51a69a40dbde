/*
 * Holds the fixed texts of each prompt mode: a title, a summary, the working steps and the closing
 * checks. Titles and summaries have one English source each, returned either translated or as
 * written. Steps and checks are plain literals outside the translation system. The steps and
 * checks of a mode are written as a pair, so a change to one list may call for a change to the
 * other.
 */
#include "Prompts/PromptMode.h"

#include <QCoreApplication>

namespace {

// The literals are marked here but translated in title(), under the same context "PromptMode".
// Changing a literal also changes the key its translations are found by.
const char *titleSource(PromptMode mode)
{
    switch (mode) {
    case PromptMode::quickTask: return QT_TRANSLATE_NOOP("PromptMode", "Quick Task");
    case PromptMode::development: return QT_TRANSLATE_NOOP("PromptMode", "Development");
    case PromptMode::deepAnalysis: return QT_TRANSLATE_NOOP("PromptMode", "Deep Analysis");
    case PromptMode::bugFix: return QT_TRANSLATE_NOOP("PromptMode", "Bug Fix");
    case PromptMode::optimization: return QT_TRANSLATE_NOOP("PromptMode", "Optimization");
    }
    // Reached only by a value outside the enum. With no default label above, a compiler that warns
    // about unhandled enumerators can point here when a mode is added.
    return "";
}

const char *summarySource(PromptMode mode)
{
    switch (mode) {
    case PromptMode::quickTask:
        // Agrees with steps(), where this mode has two entries and no planning step, while
        // development asks for a plan before code.
        return QT_TRANSLATE_NOOP("PromptMode", "A small, contained change. Short prompt, no planning phase.");
    case PromptMode::development:
        return QT_TRANSLATE_NOOP("PromptMode", "A new feature: plan, implement step by step, test.");
    case PromptMode::deepAnalysis:
        return QT_TRANSLATE_NOOP("PromptMode",
                                 "Understand before acting: read, explain, recommend. No code changes.");
    case PromptMode::bugFix:
        return QT_TRANSLATE_NOOP("PromptMode", "Reproduce, find the root cause, fix it once, prove it with a test.");
    case PromptMode::optimization:
        return QT_TRANSLATE_NOOP("PromptMode", "Measure first, change one thing at a time, measure again.");
    }
    return "";
}

} // namespace

QString title(PromptMode mode)
{
    // The translation is looked up on each call, so the text follows the translators installed at
    // that moment; without a match, Qt returns the English source.
    return QCoreApplication::translate("PromptMode", titleSource(mode));
}

QString summary(PromptMode mode)
{
    return QCoreApplication::translate("PromptMode", summarySource(mode));
}

QString englishTitle(PromptMode mode)
{
    // Goes past the translators, so the result is the same in every interface language.
    return QString::fromUtf8(titleSource(mode));
}

QString englishSummary(PromptMode mode)
{
    return QString::fromUtf8(summarySource(mode));
}

// The order matters, because later entries build on earlier ones: the bug fix list has the failing
// test written before the fix.
QStringList steps(PromptMode mode)
{
    switch (mode) {
    case PromptMode::quickTask:
        return {QStringLiteral("Make the change in the smallest number of files."),
                QStringLiteral("Keep the existing conventions and helpers.")};
    case PromptMode::development:
        return {QStringLiteral("Read the code the feature touches and list every place it must reach (callers, "
                               "tests, config)."),
                QStringLiteral("Propose a short plan before writing code."),
                QStringLiteral("Implement in small steps, building after each one."),
                QStringLiteral("Add or update tests for the new behaviour.")};
    case PromptMode::deepAnalysis:
        // The word "below" holds only if the memory comes after the steps in the finished prompt.
        return {QStringLiteral("Read the relevant code and the project memory below."),
                QStringLiteral("Explain how it works today, with file references."),
                QStringLiteral("List risks, weak points and options, with trade-offs."),
                QStringLiteral("Recommend one option. Do not change code yet.")};
    case PromptMode::bugFix:
        return {QStringLiteral("Reproduce the bug and write down the exact failing behaviour."),
                QStringLiteral("Find the root cause, not only the symptom."),
                QStringLiteral("Write a test that fails because of the bug."),
                QStringLiteral("Fix the cause once, in the shared code, then check every caller.")};
    case PromptMode::optimization:
        // This baseline is what the last step and the "Before/after numbers" check in validation()
        // compare against.
        return {QStringLiteral("Measure the current behaviour and record the baseline."),
                QStringLiteral("Find the actual bottleneck from the measurement."),
                QStringLiteral("Change one thing at a time."),
                QStringLiteral("Measure again and compare with the baseline.")};
    }
    return {};
}

QStringList validation(PromptMode mode)
{
    switch (mode) {
    case PromptMode::quickTask:
        return {QStringLiteral("The project builds."), QStringLiteral("Existing tests still pass.")};
    case PromptMode::development:
        return {QStringLiteral("The project builds with no new warnings."),
                QStringLiteral("New and existing tests pass."),
                QStringLiteral("The feature works end to end in the app.")};
    // No build or test check here, since the steps of this mode end without a code change.
    case PromptMode::deepAnalysis:
        return {QStringLiteral("Every claim points to a file or a memory item."),
                QStringLiteral("Open questions are listed, not guessed.")};
    case PromptMode::bugFix:
        // Relies on the third bug fix step, a test that fails because of the bug.
        return {QStringLiteral("The new test failed before the fix and passes after it."),
                QStringLiteral("Existing tests still pass."),
                QStringLiteral("The original reproduction no longer fails.")};
    case PromptMode::optimization:
        return {QStringLiteral("Before/after numbers are reported from the same measurement."),
                QStringLiteral("Behaviour is unchanged: tests pass.")};
    }
    return {};
}
