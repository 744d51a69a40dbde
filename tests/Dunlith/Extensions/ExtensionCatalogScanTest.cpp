#include "Extensions/ExtensionCatalog.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"
#include "Common/TestPaths.h"
#include "ExtensionListing.h"
#include "Extensions/ExtensionFixtureHome.h"

#include <QFile>

#include <gtest/gtest.h>

using KelvoTest::ExtensionFixtureHome;

// The whole fixture home, every reader of every scope, in scan order and field by field.
// Regenerate with KELVO_WRITE_GOLDEN=1 only after reading every changed line.
TEST(ExtensionCatalogScan, fixtureHomeMatchesTheGoldenListing)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();

    const QString actual = listing(ExtensionCatalog::scan(scopes.code, scopes.desktop).items, home.home());

    const QString golden = KelvoTest::fixturePath(QStringLiteral("scan-golden.txt"));
    if (qEnvironmentVariableIsSet("KELVO_WRITE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual.toUtf8());
    }
    EXPECT_EQ(actual, QString::fromUtf8(KelvoTest::readAll(golden)));
    // The fixture's keys and tokens sit in `env` and `headers` values.
    EXPECT_FALSE(actual.contains(QStringLiteral("not-shown")));
}

TEST(ExtensionCatalogScan, scanningWritesNothing)
{
    KelvoTest::TestHome home;
    const ExtensionFixtureHome fixture(home);
    const ExtensionScopes scopes = fixture.scopes();
    const QString missingAccount = fixture.store().claudeCodeFolder(QUuid::createUuid());
    QList<CodeScope> code = scopes.code;
    code.append({QStringLiteral("code-x"), QStringLiteral("Gone"), missingAccount, missingAccount + "/.claude.json"});

    ExtensionCatalog::scan(code, scopes.desktop);

    EXPECT_FALSE(QFileInfo::exists(missingAccount));
    EXPECT_FALSE(QFileInfo::exists(home.home() + QStringLiteral("/.claude/settings.json.kelvoai-backup")));
}

// The settings-window calls of one scope give what the scan gives for it.
TEST(ExtensionCatalogScan, readersOfOneScopeAreSortedByCodePoints)
{
    KelvoTest::TestHome home;
    const CodeScope scope = CodeScope::defaultScope();
    for (const char *name : {"b", "B", "a", "\xC3\xA9", "e\xCC\x81x", "Z"}) {
        home.writeFile(QStringLiteral("home/.claude/agents/") + QString::fromUtf8(name) + QStringLiteral(".md"),
                       "Agent.\n");
    }
    QStringList names;
    for (const ExtensionItem &item : ExtensionCatalog::markdownItems(scope, ExtensionKind::agent, QStringLiteral("agents")))
        names.append(item.name);
    // "e" + combining acute composes to "é" (U+00E9), which sorts after every ASCII letter.
    EXPECT_EQ(names, (QStringList {QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("a"), QStringLiteral("b"),
                                   QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("e\xCC\x81x")}));
}
