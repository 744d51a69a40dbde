/*
 * Builds entries with DesktopEntry::application from values full of characters the format treats
 * specially, then parses the bytes again and compares. A value either survives the round trip
 * unchanged or the whole entry is refused with nullopt.
 */
#include "Platform/DesktopEntry.h"

#include "Common/DesktopEntryReader.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

using namespace KelvoTest;

// Names a user may type, hostile or merely unusual: each must come back exactly as the
// entry's name and inside its one Exec argument, and must never add a key.
TEST(DesktopEntry, EveryValueReadsBackAsWrittenAndAddsNoKey)
{
    // Each name aims at one rule of the format. Unescaped, the first would start a second Exec
    // line, "%f" would be taken as a field code, and a leading space would be dropped. The typed
    // backslash and n must not come back as a newline.
    const QStringList names {
        QStringLiteral("Work\nExec=/bin/evil"),
        QStringLiteral("a=b"),
        QStringLiteral("tab\there\rreturn"),
        QStringLiteral("say \"hi\" `id` $HOME"),
        QStringLiteral("back\\slash\\n"),
        QStringLiteral("100% %f %u"),
        QStringLiteral(" leading space"),
        QStringLiteral("Café ☕ 'quoted'"),
        QStringLiteral("[Desktop Entry]"),
    };
    const TestHome home;
    for (const QString &name : names) {
        // The name goes into the program path too, so TryExec and the first Exec argument carry
        // the same characters.
        const QString program = QStringLiteral("/opt/Claude ") + name + QStringLiteral(".app/Contents/MacOS/Ostrel");
        const auto bytes = DesktopEntry::application(name, {program, name}, program, QStringLiteral("/icons/a.png"));
        ASSERT_TRUE(bytes.has_value()) << name.toStdString();
        const QString path = home.writeFile(QStringLiteral("applications/test.desktop"), *bytes);
        EXPECT_EQ(validateDesktopEntry(path).toStdString(), "") << name.toStdString();

        const DesktopEntryLines entry = readDesktopEntry(*bytes);
        EXPECT_EQ(entry.keyNames(), (QStringList {QStringLiteral("Type"), QStringLiteral("Version"),
                                                  QStringLiteral("Name"), QStringLiteral("Exec"),
                                                  QStringLiteral("TryExec"), QStringLiteral("Icon"),
                                                  QStringLiteral("Terminal")}))
            << name.toStdString();
        EXPECT_EQ(entry.value(QStringLiteral("Name")), name);
        EXPECT_EQ(entry.value(QStringLiteral("TryExec")), program);
        // Exec has two layers: value() undoes the escaping of the value, splitExec the quoting of
        // arguments. Spaces and quotes in a name must still give exactly two arguments.
        EXPECT_EQ(splitExec(entry.value(QStringLiteral("Exec"))), (QStringList {program, name})) << name.toStdString();
    }
}

TEST(DesktopEntry, AControlCharacterThatNoEscapeCarriesIsRefused)
{
    // Tab, newline and carriage return have escapes and pass above; these three characters have
    // none.
    for (const QString &value : {QStringLiteral("bell\a"), QStringLiteral("esc\x1b[0m"), QStringLiteral("del\x7f")}) {
        EXPECT_EQ(DesktopEntry::escapeValue(value), std::nullopt);
        EXPECT_EQ(DesktopEntry::application(value, {QStringLiteral("/bin/true")}, QString(), QString()),
                  std::nullopt);
    }
    // The name is harmless here, so the refusal must come from the argument.
    EXPECT_EQ(DesktopEntry::application(QStringLiteral("fine"), {QStringLiteral("/bin/\x01")}, QString(), QString()),
              std::nullopt);
}
