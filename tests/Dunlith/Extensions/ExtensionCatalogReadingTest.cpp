/*
 * Checks what ExtensionCatalog makes of markdown files and JSON configuration, including malformed
 * and oversized input. The first three tests hand strings straight to its parsing functions. The
 * others build files under a KelvoTest::TestHome and then call the catalogue with the default
 * scope, so the home must exist and its files be written before the call. Nearly all tests are
 * tables of cases run in a loop, with the input streamed into the failure message to show which
 * row broke. No state passes from one test to another, and the two text helpers flatten result
 * lists into strings that a row can spell out.
 */
#include "Extensions/ExtensionCatalog.h"

#include "Common/QtPrinters.h"
#include "Common/TestHome.h"
#include "ClaudeConfig/ClaudeJsonFile.h"
#include "Extensions/CatalogFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Malformed JSON, or JSON whose root isn't an object, gives an empty object instead of a failure,
// so a typo in a case shows up only as a mismatch in the results.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Joins the names in the order received, so a comparison checks order as well as content. A
// disabled item gets "(off)", and an empty list gives an empty string, which is how a row says
// that nothing is listed.
QString names(const QList<ExtensionItem> &items)
{
    QStringList result;
    for (const ExtensionItem &item : items)
        result.append(item.name + (item.enabled ? QString() : QStringLiteral("(off)")));
    return result.join(u',');
}

// Keeps the order of the rows, so "Transport=http; URL=u" also fixes that the transport comes
// first.
QString detailText(const QList<ExtensionItem::Detail> &details)
{
    QStringList lines;
    for (const ExtensionItem::Detail &detail : details)
        lines.append(detail.label + u'=' + detail.value);
    return lines.join(QStringLiteral("; "));
}

} // namespace

TEST(ExtensionCatalogReading, frontmatter)
{
    struct Case { const char *text; QMap<QString, QString> pairs; };
    const Case cases[] = {
        {"", {}},
        {"name: plain", {}},
        {"\n---\nname: late\n---", {}},
        {"---\nname: a\ndescription: \"He said \\\"hi\\\"\"\n---\n", {{"name", "a"}, {"description", "He said \\\"hi\\\""}}},
        {"---\nd: 'single'\n---", {{"d", "single"}}},
        {"---\nd: \"\n---", {{"d", "\""}}},
        {"---\nd: \"mixed'\n---", {{"d", "\"mixed'"}}},
        {"---\na: 1\n---\nb: 2\n", {{"a", "1"}}},
        {"---\na: 1\nb: 2\n", {{"a", "1"}, {"b", "2"}}},
        {"---\n  a: 1\n- item: x\nb: 2\n---", {{"- item", "x"}, {"b", "2"}}},
        {"---\ndescription:\n---\nFirst line", {{"description", ""}}},
        {"---\ndescription: >\n  folded text\n---", {{"description", ">"}}},
        {"---\r\na: 1\r\n---\r\nb: 2", {{"a", "1"}}},
        {"---\ra: 1\rb: 2", {{"a", "1"}, {"b", "2"}}},
        {"---\xE2\x80\xA8" "a: 1\xE2\x80\xA9---\xC2\x85" "b: 2", {{"a", "1"}}},
        {"---\x0B" "a: 1\x0C" "b: 2", {{"a", "1"}, {"b", "2"}}},
        {" \t---\t\na: 1", {{"a", "1"}}},
        {"---\na: 1\na: 2\n---", {{"a", "2"}}},
        {"---\nurl: http://x:8080\n\t key \t:\t v \n---", {{"url", "http://x:8080"}, {"key", "v"}}},
        {"---\nno colon here\n---", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtensionCatalog::frontmatter(QString::fromUtf8(c.text)), c.pairs) << c.text;
}

TEST(ExtensionCatalogReading, firstLine)
{
    struct Case { const char *text; const char *line; };
    // Unlike in frontmatter(), an unclosed block isn't treated as one here, so its "---" is itself
    // the first line. Blank lines and the HTML comment line are passed over, but a bare "#" ends
    // the search with an empty result, even though "Real" follows. Heading marks go from both
    // ends: "  ## Notes ##  " becomes "Notes". A tab after the "#" stays.
    const Case cases[] = {
        {"", ""},
        {"# Title\nbody", "Title"},
        {"\n\n  ## Notes ##  \nmore", "Notes"},
        {"<!-- Installed by Kelvo AI. -->\nAnalyse the folder", "Analyse the folder"},
        {"---\nname: a\n---\n\n# Heading", "Heading"},
        {"---\nname: a\n---# Right after", "Right after"},
        {"---\nno closing\nline", "---"},
        {"\t#\tTabbed\t", "\tTabbed"},
        {"#\n\nReal", ""},
        {"\r\n\r\nWindows line\r\n", "Windows line"},
        {"\xE2\x80\xA8Separated\xE2\x80\xA9next", "Separated"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtensionCatalog::firstLine(QString::fromUtf8(c.text)), QString::fromUtf8(c.line)) << c.text;
}

TEST(ExtensionCatalogReading, serverDetails)
{
    struct Case { const char *server; const char *transport; const char *details; };
    // A text "type" decides the transport; otherwise the presence of "url" means http, even when
    // its value is null, and the rest is stdio. One argument that isn't text drops the whole list,
    // so ["-y", 1] leaves just "npx". Environment and header names are listed in sorted order
    // without their values, and an empty set gives no row.
    const Case cases[] = {
        {R"({"url": "https://x/mcp"})", "http", "Transport=http; URL=https://x/mcp"},
        {R"({"url": null})", "http", "Transport=http"},
        {R"({"command": "npx", "args": ["-y", "pkg"]})", "stdio", "Transport=stdio; Command=npx -y pkg"},
        {R"({"command": "npx", "args": ["-y", 1]})", "stdio", "Transport=stdio; Command=npx"},
        {R"({"command": "my tool", "args": ["a b"]})", "stdio", "Transport=stdio; Command=my tool a b"},
        {R"({"type": "sse", "url": "https://x/sse"})", "sse", "Transport=sse; URL=https://x/sse"},
        {R"({"type": 5, "command": "x"})", "stdio", "Transport=stdio; Command=x"},
        {R"({"command": "c", "env": {"B": "1", "A": "2"}})", "stdio",
         "Transport=stdio; Command=c; Environment=A, B (values hidden)"},
        {R"({"command": "c", "env": {}})", "stdio", "Transport=stdio; Command=c"},
        {R"({"url": "u", "headers": {"X-Key": "v", "Authorization": "w"}})", "http",
         "Transport=http; URL=u; Headers=Authorization, X-Key (values hidden)"},
        {R"({"command": ["not", "text"], "env": "A=1"})", "stdio", "Transport=stdio"},
    };
    for (const Case &c : cases) {
        const ExtensionCatalog::ServerDetails details = ExtensionCatalog::serverDetails(object(c.server));
        EXPECT_EQ(details.transport, QString::fromUtf8(c.transport)) << c.server;
        EXPECT_EQ(detailText(details.details), QString::fromUtf8(c.details)) << c.server;
    }
}

TEST(ExtensionCatalogReading, pluginDatesAndKeys)
{
    // lastUpdated holds raw JSON, quotes included, so that a row can also supply a number or null.
    struct Case { const char *key; const char *lastUpdated; const char *name; const char *marketplace;
                  const char *description; std::optional<QDateTime> updated; };
    const QDateTime moment(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // The key splits at its first "@", so "a@b@c" gives "a" and "b@c". With one side empty, the
    // other becomes the name, and "@" or "@@" stays whole. A time with an offset is the same
    // instant in UTC: 05:04:05+02:00 is 03:04:05. A date without a time gives no update time.
    const Case cases[] = {
        {"formatter@shop", R"("2025-01-02T03:04:05.678Z")", "formatter", "shop", "Plugin from shop.", moment.addMSecs(678)},
        {"solo", R"("2025-01-02T03:04:05Z")", "solo", "\u2014", "Plugin from a marketplace.", moment},
        {"a@b@c", R"("2025-01-02T05:04:05+02:00")", "a", "b@c", "Plugin from b@c.", moment},
        {"@shop", R"("2025-01-02")", "shop", "\u2014", "Plugin from a marketplace.", std::nullopt},
        {"name@", "20250102", "name", "\u2014", "Plugin from a marketplace.", std::nullopt},
        {"", "null", "", "\u2014", "Plugin from a marketplace.", std::nullopt},
        {"@", R"("soon")", "@", "\u2014", "Plugin from a marketplace.", std::nullopt},
        {"@@", R"("")", "@@", "\u2014", "Plugin from a marketplace.", std::nullopt},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        // Lets Qt do the quoting and escaping of the key: the one-element array is written as
        // ["a@b@c"], and cutting the first and last byte leaves the JSON string "a@b@c".
        const QByteArray key = QJsonDocument(QJsonArray {QString::fromUtf8(c.key)}).toJson(QJsonDocument::Compact);
        home.writeFile(QStringLiteral("home/.claude/plugins/installed_plugins.json"),
                       R"({"plugins": {)" + key.mid(1, key.size() - 2) + R"(: [{"lastUpdated": )" + c.lastUpdated
                           + "}]}}");
        const QList<ExtensionItem> items = ExtensionCatalog::plugins(CodeScope::defaultScope());
        // Must come before first(), which needs a list that isn't empty. A failed assertion leaves
        // the test, so later rows don't run.
        ASSERT_EQ(items.size(), 1) << c.key;
        const ExtensionItem &item = items.first();
        EXPECT_EQ(item.name, QString::fromUtf8(c.name)) << c.key;
        EXPECT_EQ(item.pluginKey, QString::fromUtf8(c.key));
        EXPECT_EQ(item.id, QStringLiteral("plugin|code-default|") + QString::fromUtf8(c.key));
        // The parentheses around the braced value are needed: the preprocessor would otherwise
        // take the comma inside the braces as separating macro arguments.
        EXPECT_EQ(item.details.first(), (ExtensionItem::Detail {QStringLiteral("Marketplace"), QString::fromUtf8(c.marketplace)}));
        EXPECT_EQ(item.description, QString::fromUtf8(c.description)) << c.key;
        EXPECT_EQ(item.updated, c.updated) << c.key;
        EXPECT_FALSE(item.path.has_value());
        // No settings.json is written here, so nothing enables the plugin.
        EXPECT_FALSE(item.enabled);
    }
}

// One value of the wrong type counts as absent; one member of the wrong type empties the
// whole collection it belongs to.
TEST(ExtensionCatalogReading, jsonTypeRules)
{
    struct Case { const char *file; const char *json; const char *listed; };
    // How far a wrong value reaches depends on its place. An event whose value is an object is
    // dropped alone, so "End" remains; a 7 among the groups of "Stop" empties that event; a text
    // among one group's hooks empties only that group, and the next one still gives "Stop". One
    // bad server or plugin entry empties the whole set, whereas an empty install list just adds
    // nothing. A root array or a trailing comma yields no items, and servers under "projects"
    // don't appear for the default scope.
    const Case cases[] = {
        {"settings.json", R"({"hooks": {"Stop": [{"hooks": [{"command": "a"}]}]}})", "Stop"},
        {"settings.json", R"({"hooks": {"Stop": {"hooks": [{"command": "a"}]}, "End": [{"hooks": [{"command": "b"}]}]}})", "End"},
        {"settings.json", R"({"hooks": {"Stop": [{"hooks": [{"command": "a"}]}, 7]}})", ""},
        {"settings.json", R"({"hooks": {"Stop": [{"hooks": [{"command": "a"}, "b"]}, {"hooks": [{"url": "u"}]}]}})", "Stop"},
        {"settings.json", R"({"hooks": {"Stop": [{"matcher": 5, "hooks": [{"command": "a"}]}]}})", "Stop"},
        {"settings.json", R"({"hooks": {"Stop": [{"matcher": "Bash", "hooks": [{}]}]}})", "Stop \u00B7 Bash"},
        {"settings.json", R"({"disableAllHooks": "true", "hooks": {"Stop": [{"hooks": [{}]}]}})", "Stop"},
        {"settings.json", R"({"disableAllHooks": true, "hooks": {"A": [{"hooks": [{}, {}]}]}})", "A(off),A(off)"},
        {"settings.json", R"([{"hooks": {"Stop": [{"hooks": [{}]}]}}])", ""},
        {"settings.json", R"({"hooks": {"Stop": [{"hooks": [{}]}]},})", ""},
        {"settings.json", "", ""},
        {".claude.json", R"({"mcpServers": {"a": {"command": "x"}, "b": "y"}})", ""},
        {".claude.json", R"({"mcpServers": {"b": {"url": "u"}, "a": {}}})", "a,b"},
        {".claude.json", R"({"projects": {"/p": {"mcpServers": {"p": {}}}}})", ""},
        {"plugins/installed_plugins.json", R"({"plugins": {"a@m": {"version": "1"}}})", ""},
        {"plugins/installed_plugins.json", R"({"plugins": {"a@m": [{}], "b@m": ["x"]}})", ""},
        {"plugins/installed_plugins.json", R"({"plugins": {"a@m": [], "b@m": [{}]}})", "b(off)"},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        // .claude.json lies beside the .claude folder, not in it.
        const QString folder = QString::fromUtf8(c.file) == QLatin1String(".claude.json") ? QStringLiteral("home/")
                                                                                           : QStringLiteral("home/.claude/");
        home.writeFile(folder + QString::fromUtf8(c.file), c.json);
        EXPECT_EQ(names(ExtensionCatalog::scan({CodeScope::defaultScope()}, {}).items), QString::fromUtf8(c.listed)) << c.json;
    }
}

TEST(ExtensionCatalogReading, hookTimeoutOnlyForWholeSeconds)
{
    struct Case { const char *timeout; bool shown; };
    // The timeouts are raw JSON: 30 and 30.0 are the same number, whereas the text "30" and true
    // are not numbers and aren't converted.
    const Case cases[] = {{"30", true}, {"30.0", true}, {"2.5", false}, {"\"30\"", false}, {"true", false}};
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        home.writeFile(QStringLiteral("home/.claude/settings.json"),
                       QByteArray(R"({"hooks": {"Stop": [{"hooks": [{"command": "a", "timeout": )") + c.timeout + "}]}]}}");
        const QList<ExtensionItem> items = ExtensionCatalog::hooks(CodeScope::defaultScope());
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(detailText(items.first().details).contains(QStringLiteral("Timeout=30 s")), c.shown) << c.timeout;
    }
}

TEST(ExtensionCatalogReading, pluginEnabledOnlyByABooleanTrue)
{
    struct Case { const char *enabledPlugins; bool enabled; };
    // In the fourth row "p@m" is true, yet the text value of "q@m" voids the whole map, so the
    // plugin counts as disabled. A list of keys in place of a map enables nothing.
    const Case cases[] = {
        {R"({"p@m": true})", true},
        {R"({"p@m": false})", false},
        {R"({})", false},
        {R"({"p@m": true, "q@m": "yes"})", false},
        {R"(["p@m"])", false},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        home.writeFile(QStringLiteral("home/.claude/plugins/installed_plugins.json"), R"({"plugins": {"p@m": [{}]}})");
        home.writeFile(QStringLiteral("home/.claude/settings.json"),
                       QByteArray(R"({"enabledPlugins": )") + c.enabledPlugins + "}");
        const QList<ExtensionItem> items = ExtensionCatalog::plugins(CodeScope::defaultScope());
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items.first().enabled, c.enabled) << c.enabledPlugins;
    }
}

// A file's time is the instant it was written, to the millisecond, in UTC whatever the
// local zone; a missing file has none.
TEST(ExtensionCatalogReading, modificationTimesAreReadInUtc)
{
    KelvoTest::TestHome home;
    const QString path = home.writeFile(QStringLiteral("home/.claude/agents/a.md"), "Agent.\n");
    // The milliseconds reveal a time cut to whole seconds, and the late hour makes a zone mix-up
    // visible: two hours ahead of UTC, this is already 00:30 on the next day.
    const QDateTime written(QDate(2024, 7, 1), QTime(22, 30, 15, 123), Qt::UTC);
    QFile file(path);
    // QFile sets a file time only while the file is open.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    const std::optional<QDateTime> modified = CatalogFiles::modified(path);
    ASSERT_TRUE(modified.has_value());
    EXPECT_EQ(*modified, written);
    // QDateTime compares instants, so the equality above would also hold for a local time; the UTC
    // form needs its own check.
    EXPECT_EQ(modified->timeSpec(), Qt::UTC);
    // value(0) returns a default item if the list is empty, so a missing agent fails the
    // comparison instead of reading out of bounds.
    EXPECT_EQ(ExtensionCatalog::markdownItems(CodeScope::defaultScope(), ExtensionKind::agent, QStringLiteral("agents"))
                  .value(0).updated,
              written);
    EXPECT_EQ(CatalogFiles::modified(path + QStringLiteral(".gone")), std::nullopt);
}

// ~/.claude.json grows with every project's history: the servers of a file of any size are
// listed, and a list of servers too large to read is named for the page instead of being
// passed over in silence.
TEST(ExtensionCatalogReading, theServersOfAClaudeJsonOfAnySizeAreListedAndATooLargeListIsNamed)
{
    constexpr qint64 history = 300LL << 20;
    // 48 bytes repeated 21845 times make 1,048,560 bytes, just under 1 MiB. The text has no quotes
    // or backslashes, so it can go into a JSON string unescaped.
    const QByteArray prose = QByteArray("Refactor the session reader and keep the cache. ").repeated(21845);
    const QByteArray servers = R"({"notes": {"command": "notes"}, "search": {"url": "https://example.com/mcp"}})";
    struct Case
    {
        const char *what;
        qint64 historyBytes;
        QByteArray servers;
        const char *listed;
        bool unread;
    };
    // In the second row the argument alone fills memberLimit, so the JSON around it takes the
    // server list over the limit.
    const Case cases[] = {
        {"300 MB of history", history, servers, "notes,search", false},
        {"a list larger than the limit", 0,
         R"({"huge": {"command": "x", "args": [")" + QByteArray(ClaudeJsonFile::memberLimit, 'a') + R"("]}})", "", true},
    };
    for (const Case &c : cases) {
        KelvoTest::TestHome home;
        QFile file(home.home() + QStringLiteral("/.claude.json"));
        // Opening a file for writing doesn't create its folder, so the home has to exist first.
        ASSERT_TRUE(QDir().mkpath(home.home()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The history comes before "mcpServers", so the servers lie beyond all of it. All the
        // chunks written below form one single JSON string, which is empty when historyBytes is 0.
        file.write(R"({"projects": {"/work/shop": {"history": [")");
        // Whole chunks are written until the target is reached, so the history ends slightly above
        // 300 MiB, after 301 writes. A short write, as on a full disk, stops the test.
        for (qint64 written = 0; written < c.historyBytes; written += prose.size())
            ASSERT_EQ(file.write(prose), prose.size());
        file.write(R"("]}}, "mcpServers": )" + c.servers + "}");
        // Closing flushes what QFile still buffers; without it the scan could meet a truncated
        // file.
        file.close();

        const ExtensionCatalog::Scan scan = ExtensionCatalog::scan({CodeScope::defaultScope()}, {});
        EXPECT_EQ(names(scan.items), QString::fromUtf8(c.listed)) << c.what;
        if (c.unread) {
            ASSERT_EQ(scan.unread.size(), 1) << c.what;
            EXPECT_EQ(scan.unread.first(), "~/.claude.json: its list of MCP servers is larger than 16 MiB, more than "
                                           "Kelvo AI reads, so its servers aren't shown.");
        } else {
            EXPECT_EQ(scan.unread, QStringList()) << c.what;
        }
    }
}
