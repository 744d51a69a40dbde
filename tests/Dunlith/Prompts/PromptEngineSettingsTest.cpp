/*
 * Exercises the prompt engine settings over a preferences store: the defaults for missing or
 * unrecognised texts, and the storing and signalling of a change. A settings object works on the
 * store it is given, while the expectations read through a second one opened by
 * `Preferences::open()`, so they see what was stored and not what the object remembers. The stored
 * keys are `promptEngine`, `promptModel` and `promptAccount`.
 */
#include "Prompts/PromptEngineSettings.h"
#include "Platform/Preferences.h"
#include "Common/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(PromptEngineSettings, UnsetPreferencesGiveTheLocalEngineAndSonnet)
{
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    const PromptEngineSettings settings {*preferences};
    EXPECT_EQ(settings.engine(), PromptEngineChoice::local);
    EXPECT_EQ(settings.model(), ClaudeModel::sonnet);
    EXPECT_EQ(settings.accountId(), "");
}

TEST(PromptEngineSettings, AnUnknownTextReadsAsUnsetAndStays)
{
    // Neither text is one the settings recognise, so both read as the defaults. The stored texts
    // are then read back to show that reading did not replace them.
    Preferences::open()->setValue("promptEngine", "Local");
    Preferences::open()->setValue("promptModel", "claude-opus-4");
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    const PromptEngineSettings settings {*preferences};
    EXPECT_EQ(settings.engine(), PromptEngineChoice::local);
    EXPECT_EQ(settings.model(), ClaudeModel::sonnet);
    EXPECT_EQ(Preferences::open()->value("promptEngine").toString(), "Local");
    EXPECT_EQ(Preferences::open()->value("promptModel").toString(), "claude-opus-4");
}

TEST(PromptEngineSettings, AChangeIsStoredAndEmittedOnce)
{
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    PromptEngineSettings settings {*preferences};
    QSignalSpy engine(&settings, &PromptEngineSettings::engineChanged);
    QSignalSpy model(&settings, &PromptEngineSettings::modelChanged);
    QSignalSpy account(&settings, &PromptEngineSettings::accountIdChanged);

    settings.setEngine(PromptEngineChoice::anthropic);
    settings.setEngine(PromptEngineChoice::anthropic);
    // Sonnet is what an unset model already reads as, so this call emits nothing; the one counted
    // model change is the step to haiku below.
    settings.setModel(ClaudeModel::sonnet);
    settings.setModel(ClaudeModel::haiku);
    settings.setAccountId("9A1B");
    settings.setAccountId("9A1B");

    EXPECT_EQ(engine.count(), 1);
    EXPECT_EQ(model.count(), 1) << "writing the default it already had is no change";
    EXPECT_EQ(account.count(), 1);
    EXPECT_EQ(Preferences::open()->value("promptEngine").toString(), "anthropic");
    EXPECT_EQ(Preferences::open()->value("promptModel").toString(), "claude-haiku-5-5");
    EXPECT_EQ(Preferences::open()->value("promptAccount").toString(), "9A1B");
    // The temporary store lives until the end of this full expression, long enough for `engine()`
    // to read from it.
    EXPECT_EQ(PromptEngineSettings(*Preferences::open()).engine(), PromptEngineChoice::anthropic)
        << "another reader sees it";
}
