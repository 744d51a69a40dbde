// The project scanner: what a folder's top level reveals, and its first memories.
#include "KelvoCore/ProjectScanner.h"
#include "StoreFixture.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <sys/stat.h>

using KelvoTest::TestHome;

namespace {

// A project folder of a few stacks, with folders the scanner lists and folders it skips.
QString sampleProject(const TestHome &t)
{
    // Python, Xcode and Roblox places each have two entries here, to show that a stack is named
    // once. The dot folders, node_modules, build and the .xcodeproj and .xcassets bundles are
    // folders on disk that must stay out of the folder list.
    for (const char *file : {"package.json", "Cargo.toml", "requirements.txt", "pyproject.toml", "Dockerfile",
                             "Game.rbxl", "Level.rbxlx", ".env", "Sources/main.swift", "docs/guide.md",
                             "Zeta/x", "node_modules/x/index.js", "build/out.o", ".venv/bin/python",
                             ".git/HEAD", "App.xcodeproj/project.pbxproj", "Assets.xcassets/Contents.json",
                             "Tools.xcodeproj/x"}) {
        t.writeFile(QString("shop/") + file, "");
    }
    // A heading, a badge, HTML, a quote and an image each stand as a block before the first prose,
    // and all must be passed over. The prose has spaces around it, to be trimmed, and a line break
    // inside, to be kept.
    t.writeFile("shop/README.md", "# Shop\n\n[![build](badge.svg)](ci)\n\n<p align=center>logo</p>\n\n"
                                  "> quoted\n\n![shot](a.png)\n\n  A small web shop\nin two lines.  \n\nMore.\n");
    QDir(t.path()).mkpath("shop/.hidden-folder");
    return t.path() + "/shop";
}

} // namespace

TEST(ProjectScanner, FindsStacksFoldersAndTheReadme)
{
    TestHome t;
    const ProjectScanner::Finding finding = ProjectScanner::scan(sampleProject(t));
    // Stacks known by a file's ending, such as .xcodeproj or .rbxl, come after those known by a
    // whole file name.
    EXPECT_EQ(finding.stacks,
              (QStringList {"Node.js", "Rust", "Python", "Docker", "Xcode project", "Roblox place file"}));
    // The order is by character code, so capitals come first and Zeta stands before docs.
    EXPECT_EQ(finding.folders, (QStringList {"Sources", "Zeta", "docs"}));
    EXPECT_EQ(finding.readme, "A small web shop\nin two lines.");
}

TEST(ProjectScanner, MarkerFilesInTableOrder)
{
    TestHome t;
    // Written in an order unlike the expected one, so the result can't just follow the directory
    // listing. The last two names differ from known ones only in case.
    for (const char *file : {"Dockerfile", "go.mod", "Package.swift", "selene.toml", "aftman.toml",
                             "wally.toml", "default.project.json", "Gemfile", "pom.xml", "build.gradle",
                             "composer.json", "gemfile", "PACKAGE.JSON"}) {
        t.writeFile(QString("p/") + file, "");
    }
    // Thirteen names give eleven stacks: PACKAGE.JSON does not count as Node.js, and gemfile adds
    // no second Ruby.
    EXPECT_EQ(ProjectScanner::scan(t.path() + "/p").stacks,
              (QStringList {"Roblox (Rojo)", "Roblox (Wally packages)", "Roblox toolchain (Aftman)",
                            "Luau (Selene)", "Swift Package", "Go", "Ruby", "Java (Maven)", "JVM (Gradle)",
                            "PHP", "Docker"}));
}

TEST(ProjectScanner, ReadmeExcerpts)
{
    // An e followed by a combining accent: two QChars that a reader sees as one character.
    const QString decomposed = QString::fromUtf8("e\u0301");
    // An excerpt holds at most 400 characters as a reader counts them. The accented text has 500
    // of them in 1000 QChars; 400 remain, which is 800 QChars, where a cut at 400 QChars would
    // leave only 200. With CRLF line ends a blank line does not part paragraphs, so the plain text
    // comes back whole and the one that opens with a heading gives nothing. The names also show
    // that case and ending of the readme's name are free.
    const struct
    {
        const char *what;
        QString name;
        QByteArray text;
        std::optional<QString> excerpt;
    } cases[] {
        {"long paragraph", "README.md", QByteArray(1000, 'a'), QString(400, 'a')},
        {"cut by characters", "readme.txt", decomposed.repeated(500).toUtf8(), decomposed.repeated(400)},
        {"crlf plain", "Readme", "First line\r\n\r\nSecond\r\n", "First line\r\n\r\nSecond"},
        {"crlf heading", "README", "# Title\r\n\r\nText\r\n", std::nullopt},
        {"only headings", "README.md", "# One\n\n## Two\n\n", std::nullopt},
        {"not UTF-8", "README.md", "caf\xe9 au lait", std::nullopt},
        {"empty", "README.md", "", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new home for each case, so that the folder never holds the readme of an earlier one.
        TestHome t;
        t.writeFile("p/" + c.name, c.text);
        EXPECT_EQ(ProjectScanner::scan(t.path() + "/p").readme, c.excerpt);
    }
}

TEST(ProjectScanner, ReadsOnlyRegularFilesInsideTheFolder)
{
    // Slightly more than 1 MiB: 17 bytes of opening and then one long run of x. The excerpt must
    // still come from the opening, although the file is not read to its end.
    const QByteArray longReadme = "Head paragraph.\n\n" + QByteArray(1024 * 1024, 'x');
    // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so a scan that read either would hang here instead of failing an expectation.
    const struct
    {
        const char *what;
        std::function<void(const TestHome &)> make;
        std::optional<QString> excerpt;
    } cases[] {
        {"a pipe without a writer",
         [](const TestHome &t) { ASSERT_EQ(::mkfifo(QFile::encodeName(t.path() + "/p/README.md"), 0600), 0); },
         std::nullopt},
        {"a link to an endless device",
         [](const TestHome &t) { QFile::link("/dev/zero", t.path() + "/p/README.md"); }, std::nullopt},
        {"a link to a file outside",
         [](const TestHome &t) {
             // An absolute link target. The next case reaches the same place by a relative one, so
             // the scanner has to judge where a link ends up and not how its target is spelled.
             QFile::link(t.writeFile("outside/secret.txt", "Secret text."), t.path() + "/p/README.md");
         },
         std::nullopt},
        {"a link out through a parent step",
         [](const TestHome &t) {
             t.writeFile("outside/secret.txt", "Secret text.");
             QFile::link("../outside/secret.txt", t.path() + "/p/README.md");
         },
         std::nullopt},
        {"a link to a file inside",
         [](const TestHome &t) {
             // Being a link is no reason for refusal: one that ends inside the folder is read like
             // a plain file.
             t.writeFile("p/docs/intro.md", "Inside text.");
             QFile::link("docs/intro.md", t.path() + "/p/README.md");
         },
         "Inside text."},
        {"a file far larger than what is read",
         [&](const TestHome &t) { t.writeFile("p/README.md", longReadme); }, "Head paragraph."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestHome t;
        // Needed before make runs, as neither mkfifo nor QFile::link creates the folder its entry
        // goes into.
        QDir(t.path()).mkpath("p");
        c.make(t);
        EXPECT_EQ(ProjectScanner::scan(t.path() + "/p").readme, c.excerpt);
    }
}

TEST(ProjectScanner, OnlyTheFirstReadmeEntryIsTried)
{
    TestHome t;
    // Sorts before README.md, since '-' comes before '.', and so it is the entry that gets tried.
    // Being a folder it gives no text, and the scanner does not go on to the next candidate.
    t.writeFile("p/README-assets/logo.png", "");
    t.writeFile("p/README.md", "Text.");
    const ProjectScanner::Finding finding = ProjectScanner::scan(t.path() + "/p");
    EXPECT_EQ(finding.readme, std::nullopt);
    // Serving as the readme candidate does not take it off the folder list.
    EXPECT_EQ(finding.folders, QStringList {"README-assets"});
}

TEST(ProjectScanner, AFolderThatCannotBeListedGivesNothing)
{
    TestHome t;
    // A missing path and a plain file both end in an empty finding, not in an exception.
    EXPECT_EQ(ProjectScanner::scan(t.path() + "/missing"), ProjectScanner::Finding {});
    EXPECT_EQ(ProjectScanner::scan(t.writeFile("file", "x")), ProjectScanner::Finding {});
}

using ScannerRecordTest = StoreFixture;

TEST_F(ScannerRecordTest, RecordsAnOverviewAndOneModulePerFolder)
{
    const KelvoProject shop = store.setupProject("Shop", QString("/src/shop"), {}).project;
    // The members are given in the order stacks, folders, readme.
    const ProjectScanner::Finding finding {{"Node.js", "Docker"}, {"Sources", "docs"}, "A small web shop."};

    const QList<KelvoNode> written = ProjectScanner::record(finding, store, shop, "claude-code");

    // The overview comes first and the modules follow in the order of the finding's folders; the
    // indexes below rely on that.
    ASSERT_EQ(titlesOf(written), (QStringList {"Project overview (scan)", "Sources", "docs"}));
    EXPECT_EQ(written[0].kind, NodeKind::Architecture);
    EXPECT_EQ(written[0].body, "Stack (from manifest files): Node.js, Docker\nTop-level folders: Sources, docs\n"
                               "README: A small web shop.");
    EXPECT_EQ(written[1].kind, NodeKind::Module);
    EXPECT_EQ(written[1].body, "Top-level folder `Sources/`. Purpose not described yet.");
    for (const KelvoNode &node : written) {
        EXPECT_EQ(node.reliability, Reliability::Inferred);
        EXPECT_EQ(node.taskStatus, std::nullopt);
        EXPECT_EQ(node.source, "claude-code");
        EXPECT_EQ(node.projectId, shop.id);
    }
    // The project was set up without a summary, so the readme's excerpt fills it.
    EXPECT_EQ(store.requireProject(shop.id).summary, "A small web shop.");
    // Archived memories are counted too, so that a surplus one could not hide among them.
    EXPECT_EQ(store.nodes(shop.id, {.archived = Archived::included}).size(), 3);
}

TEST_F(ScannerRecordTest, RecordingTheSameFindingAgainKeepsTheSameMemories)
{
    TestHome t;
    const KelvoProject shop = store.setupProject("Shop", sampleProject(t), {}).project;
    ProjectScanner::record(ProjectScanner::scan(*shop.rootPath), store, shop, "kelvo-ai");
    // One line per memory, with its id, so that a memory replaced by an equal one would show.
    // Sorting makes the comparison independent of the order in which the store lists them.
    const auto memories = [&] {
        QStringList lines;
        for (const KelvoNode &n : store.nodes(shop.id, {.archived = Archived::included}))
            lines.append(n.id + " " + toRaw(n.kind) + " " + n.title + " " + toRaw(n.reliability) + " " + n.body);
        lines.sort();
        return lines;
    };
    const QStringList first = memories();
    // Fetches the project anew because the first recording gave it a summary in the store, which
    // the local shop does not have.
    ProjectScanner::record(ProjectScanner::scan(*shop.rootPath), store, store.requireProject(shop.id), "kelvo-ai");
    EXPECT_EQ(memories(), first);
    // The overview and one module each for Sources, Zeta and docs.
    EXPECT_EQ(first.size(), 4);
}

TEST_F(ScannerRecordTest, ASecondScanUpdatesTheOverviewAndAddsNoDuplicates)
{
    const KelvoProject shop = store.setupProject("Shop", QString("/src/shop"), "Kept summary").project;
    const ProjectScanner::Finding finding {{"Rust"}, {"Sources", "docs"}, "From the README."};
    const QList<KelvoNode> first = ProjectScanner::record(finding, store, shop, "kelvo-ai");
    // The user confirms the overview and archives one module; a later memory has the same title.
    store.remember(first[0].id, std::nullopt, NodeKind::Architecture, first[0].title, first[0].body,
                   Reliability::Verified, std::nullopt, "kelvo-ai");
    store.setArchived(first[2].id, true);
    const QList<KelvoNode> before = store.nodes(shop.id, {.archived = Archived::included});

    // Moves the store's clock on from 1000, so that a rewritten memory can be told from an
    // untouched one by its updatedAt.
    clockSeconds = 5000;
    const QList<KelvoNode> second = ProjectScanner::record(finding, store, store.requireProject(shop.id), "kelvo-ai");

    // Sources still has a live module, so it is neither written nor returned. The new docs module
    // is there because the old one is archived.
    ASSERT_EQ(titlesOf(second), (QStringList {"Project overview (scan)", "docs"}));
    EXPECT_EQ(second[0].id, first[0].id);
    // The overview is rewritten in place under its id, and the Verified set by the user falls back
    // to Inferred with it.
    EXPECT_EQ(second[0].reliability, Reliability::Inferred);
    EXPECT_EQ(second[0].updatedAt, at(5000));
    EXPECT_NE(second[1].id, first[2].id) << "an archived module is made again";
    // Three memories become four: the archived docs module stays beside its replacement.
    EXPECT_EQ(store.nodes(shop.id, {.archived = Archived::included}).size(), before.size() + 1);
    // A summary that is already there wins over the readme's excerpt.
    EXPECT_EQ(store.requireProject(shop.id).summary, "Kept summary");
}

TEST_F(ScannerRecordTest, AnEmptyFindingStillWritesTheOverview)
{
    const KelvoProject bare = store.setupProject("Bare", std::nullopt, {}).project;
    const QList<KelvoNode> written = ProjectScanner::record(ProjectScanner::Finding {}, store, bare, "kelvo-ai");
    ASSERT_EQ(written.size(), 1);
    // The stack line is written even with nothing to name, while the lines for folders and readme
    // are left out.
    EXPECT_EQ(written[0].body, "Stack (from manifest files): Not detected from file names.\n");
    EXPECT_EQ(store.requireProject(bare.id).summary, "");
}
