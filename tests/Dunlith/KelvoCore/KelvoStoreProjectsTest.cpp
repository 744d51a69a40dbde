// Projects and settings.
#include "StoreFixture.h"

using ProjectsTest = StoreFixture;

// Accents are dropped and letters lowered, and every run of other characters between two words
// becomes one hyphen, with none at the ends. "  Café Crème — Beta 2!  " gives "cafe-creme-beta-2".
// The underscore separates too. Letters of other scripts stay, as do signs like ² and ½. Text with
// nothing left gives "project".
TEST(KelvoStoreSlug, FoldsAndJoinsRunsOfLettersAndDigits)
{
    const std::pair<QString, QString> cases[] = {
        {"  Café Crème — Beta 2!  ", "cafe-creme-beta-2"},
        {"My App!", "my-app"},
        {"!!! ---", "project"},
        {"", "project"},
        {"ÅNGSTRÖM_v10", "angstrom-v10"},
        {"日本語 テスト", "日本語-テスト"},
        {"한국 앱", "한국-앱"},
        {"x²½", "x²½"},
    };
    for (const auto &[text, slug] : cases)
        EXPECT_EQ(KelvoStore::slug(text), slug) << text.toStdString();
}

TEST_F(ProjectsTest, SetupCreatesFindsAndAdoptsFolders)
{
    // No folder yet, and the name has white space around it that must not reach the stored name.
    const auto created = store.setupProject("  Shop \n", std::nullopt, "A shop");
    EXPECT_TRUE(created.created);
    EXPECT_EQ(created.project.name, "Shop");
    EXPECT_EQ(created.project.slug, "shop");
    EXPECT_EQ(created.project.status, "active");
    EXPECT_EQ(created.project.summary, "A shop");
    EXPECT_EQ(created.project.rootPath, std::nullopt);
    // The creation is logged, but it does not count as activity of the project.
    EXPECT_EQ(created.project.lastActivityAt, std::nullopt);
    EXPECT_EQ(created.project.createdAt, at(1000));
    EXPECT_EQ(created.project.id.size(), 36);
    EXPECT_EQ(created.project.id, created.project.id.toLower());
    EXPECT_EQ(activityLines(), QStringList {"project_created | Project “Shop” created"});

    // Same name again: the same project, nothing written.
    clockSeconds = 2000;
    // "shop" finds "Shop" without regard to case. The whole record is compared while the clock
    // stands at 2000, so an update time still at 1000 and the old summary prove that nothing was
    // written.
    EXPECT_EQ(store.setupProject("shop", std::nullopt, "ignored"), (KelvoStore::ProjectSetup {created.project, false}));

    // With a folder: the project without one adopts it.
    const auto adopted = store.setupProject("Shop", "/src/shop", {});
    EXPECT_FALSE(adopted.created);
    EXPECT_EQ(adopted.project.id, created.project.id);
    EXPECT_EQ(adopted.project.rootPath, "/src/shop");
    EXPECT_EQ(adopted.project.updatedAt, at(2000));

    // Another folder under the same name makes new projects with numbered slugs.
    const auto second = store.setupProject("Shop", "/src/shop-two", {});
    const auto third = store.setupProject("Shop", "/src/shop-three", {});
    EXPECT_TRUE(second.created);
    EXPECT_EQ(second.project.slug, "shop-2");
    EXPECT_EQ(third.project.slug, "shop-3");

    // A known folder returns its project, whatever the name.
    const auto byFolder = store.setupProject("Anything", "/src/shop-two", {});
    EXPECT_FALSE(byFolder.created);
    EXPECT_EQ(byFolder.project.id, second.project.id);
    EXPECT_EQ(store.projects(Archived::included).size(), 3);
    // Three creations and nothing else: finding a project or adopting a folder is not logged.
    EXPECT_EQ(activityLines().size(), 3);
}

// The folder is given as well, to show that it does not make up for a missing name.
TEST_F(ProjectsTest, SetupRefusesABlankName)
{
    try {
        store.setupProject(" \n\t", "/src/x", {});
        ADD_FAILURE() << "no error";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error, KelvoStoreError::invalid("A project needs a name."));
    }
    EXPECT_TRUE(store.projects(Archived::included).isEmpty());
    EXPECT_TRUE(activityLines().isEmpty());
}

// All three names slug to "project", and the different folders keep them from being taken for one
// project. The numbering starts at 2, as the first has no number.
TEST_F(ProjectsTest, PunctuationNamesGetNumberedProjectSlugs)
{
    EXPECT_EQ(store.setupProject("???", "/a", {}).project.slug, "project");
    EXPECT_EQ(store.setupProject("!!!", "/b", {}).project.slug, "project-2");
    EXPECT_EQ(store.setupProject("...", "/c", {}).project.slug, "project-3");
}

TEST_F(ProjectsTest, FindProjectByEveryHandle)
{
    const KelvoProject app = store.setupProject("My App", "/src/app", {}).project;
    const KelvoProject other = store.setupProject("Other", std::nullopt, {}).project;
    // A reference can be the id, the slug, any text with the same slug, or the folder. The slug
    // makes "MY APP" and "My App!" equal. A folder is trimmed at its ends but otherwise compared
    // exactly, so a trailing slash or other capitals find nothing.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {app.id, app.id},
        {"my-app", app.id},
        {"My App!", app.id},
        {"MY APP", app.id},
        {"  /src/app \n", app.id},
        {"/src/app/", std::nullopt},
        {"/SRC/APP", std::nullopt},
        {"other", other.id},
        {"nothing", std::nullopt},
    };
    for (const auto &[reference, expected] : cases) {
        // Reduced to an optional id, so a project that was not found can be compared with the
        // expected null in the same line.
        const auto found = store.findProject(reference);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, expected) << reference.toStdString();
    }
}

TEST_F(ProjectsTest, ReferenceWithoutLettersFindsTheProjectSlugProject)
{
    EXPECT_EQ(store.findProject("???"), std::nullopt);
    const QString id = project("!!!");
    EXPECT_EQ(store.findProject("---")->id, id);
}

// The lookup trims the reference, but the message repeats it as given, with its blanks.
TEST_F(ProjectsTest, RequireProjectNamesTheUntrimmedReference)
{
    try {
        store.requireProject(" nope ");
        ADD_FAILURE() << "no error";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.description(), "Project “ nope ” not found.");
    }
}

// Projects are listed latest first, by their last activity or, without one, by their own time: 40,
// 20, 15. The clock is set back from 20 to 15 so that the order of the calls differs from the
// expected order.
TEST_F(ProjectsTest, ListingOrderAndArchivedProjects)
{
    clockSeconds = 10;
    const QString touchedEarly = project("Touched early");
    const QString archived = project("Archived");
    clockSeconds = 20;
    const QString updated = project("Updated later");
    clockSeconds = 15;
    remember(touchedEarly, "memory");  // last activity 15 < 20
    // A project is archived through its status text. Its name and summary are null here and stay.
    store.updateProject(archived, std::nullopt, std::nullopt, "archived");
    clockSeconds = 30;
    const QString touchedLate = project("Touched late");
    clockSeconds = 40;
    remember(touchedLate, "memory");

    QStringList names;
    for (const KelvoProject &p : store.projects(Archived::excluded))
        names << p.name;
    EXPECT_EQ(names, (QStringList {"Touched late", "Updated later", "Touched early"}));
    EXPECT_EQ(store.projects(Archived::included).size(), 4);
    // With archived projects included, this one is still second, since the archived one was last
    // changed at 15.
    EXPECT_EQ(store.projects(Archived::included)[1].id, updated);
    Q_UNUSED(archived)
}

// Null leaves a field alone, so two updates of one field each must both be visible at the end.
TEST_F(ProjectsTest, UpdateKeepsWhatIsNotGiven)
{
    const KelvoProject before = store.setupProject("Shop", "/src/shop", "old").project;
    clockSeconds = 5000;
    store.updateProject(before.id, std::nullopt, "new summary", std::nullopt);
    store.updateProject(before.id, "Renamed", std::nullopt, std::nullopt);
    // An unknown id is ignored and does not create a project, unlike remember() with an unknown
    // memory id.
    store.updateProject("unknown", "x", "y", "z");
    const KelvoProject after = store.requireProject(before.id);
    EXPECT_EQ(after.name, "Renamed");
    EXPECT_EQ(after.summary, "new summary");
    EXPECT_EQ(after.status, "active");
    // Renaming keeps the slug, so references by the old slug go on working.
    EXPECT_EQ(after.slug, "shop");
    EXPECT_EQ(after.rootPath, "/src/shop");
    EXPECT_EQ(after.updatedAt, at(5000));
    // Editing the project's own data moves its update time but is neither activity nor logged.
    EXPECT_EQ(after.lastActivityAt, std::nullopt);
    EXPECT_EQ(store.projects(Archived::included).size(), 1);
    EXPECT_EQ(activityLines().size(), 1);
}

TEST_F(ProjectsTest, DeleteProjectRemovesEverythingOfIt)
{
    const QString doomed = project("Doomed");
    const QString kept = project("Kept");
    const KelvoNode n1 = remember(doomed, "first");
    // The edit leaves a version, so the delete has history to clear.
    store.remember(n1.id, std::nullopt, NodeKind::Note, "first, edited", "", Reliability::Verified,
                   std::nullopt, "kelvo-ai");
    const KelvoNode n2 = remember(doomed, "second");
    const KelvoNode other = remember(kept, "other");
    const KelvoNode global = remember(std::nullopt, "global");
    // The links cover each way to touch the doomed project: from its memory, to its memory and to
    // the project itself. The fourth joins two memories that stay and must survive.
    store.addEdge(n1.id, other.id, "relates");
    store.addEdge(other.id, n2.id, "relates");
    store.addEdge(other.id, doomed, "mentions");
    store.addEdge(other.id, global.id, "relates");
    store.savePrompt({.projectId = doomed, .request = "r", .mode = "m", .target = "t",
                      .prompt = "p", .result = "{}", .engine = "local"});
    // A prompt without a project must not be swept away with those of the deleted one.
    store.savePrompt({.request = "loose", .mode = "m", .target = "t", .prompt = "p",
                      .result = "{}", .engine = "local"});
    RawDatabase(path).exec(QStringLiteral("INSERT INTO sessions (id, project_id, client, started_at) "
                                          "VALUES ('s1', '%1', 'c', 1), ('s2', '%2', 'c', 1)")
                               .arg(doomed, kept));

    store.deleteProject(doomed);
    // Deleting an unknown project neither throws nor removes anything.
    store.deleteProject("never-existed");

    EXPECT_EQ(store.findProject("Doomed"), std::nullopt);
    QStringList left = titlesOf(
        store.nodes(std::nullopt, {.archived = Archived::included, .withoutProject = WithoutProject::allMemories}));
    left.sort();
    EXPECT_EQ(left, (QStringList {"global", "other"}));
    EXPECT_TRUE(store.versions(n1.id).isEmpty());
    RawDatabase raw(path);
    EXPECT_EQ(raw.integer("SELECT COUNT(*) FROM node_versions"), 0);
    EXPECT_EQ(raw.column("SELECT id FROM sessions"), QStringList {"s2"});
    EXPECT_EQ(raw.column("SELECT request FROM prompts"), QStringList {"loose"});
    EXPECT_EQ(store.activity(doomed, -1).size(), 0);
    EXPECT_EQ(store.activity(kept, -1).size(), 2);
    QStringList edges;
    for (const KelvoEdge &e : store.edges(std::nullopt))
        edges << e.from + ">" + e.to;
    edges.sort();
    // What is left is the kept project's own contains link and the link between the two remaining
    // memories. Both lists are sorted, because the ids are made anew in each run.
    QStringList expected {kept + ">" + other.id, other.id + ">" + global.id};
    expected.sort();
    EXPECT_EQ(edges, expected);
    expectSearchRowsMatchMemories();
}

TEST_F(ProjectsTest, ContextBudgetReadsAndClamps)
{
    // A stored number is clamped to 1000 to 32000, so "250" gives 1000 and "-3" too. Text that
    // does not parse gives the default 4000: blanks around it, trailing letters and full-width
    // digits. Twenty nines do not fit 64 bits, so they count as unparsable and give 4000, not
    // 32000.
    const std::pair<std::optional<QString>, qint64> cases[] = {
        {std::nullopt, 4000}, {"250", 1000},  {"50000", 32000}, {"12a", 4000},
        {" 5000", 4000},      {"5000 ", 4000}, {"", 4000},       {"+7000", 7000},
        {"-3", 1000},         {"99999999999999999999", 4000},    {"８０００", 4000},
        {"1000", 1000},       {"32000", 32000},
    };
    for (const auto &[stored, expected] : cases) {
        // Cleared each time, or the case without a stored value would read the one before it.
        RawDatabase(path).exec("DELETE FROM settings");
        if (stored)
            store.setSetting("context_budget", *stored);
        EXPECT_EQ(store.contextBudget(), expected) << stored.value_or("<none>").toStdString();
    }
}

// Without the table the query itself fails, and the caller still gets the default.
TEST_F(ProjectsTest, ContextBudgetNeverThrows)
{
    RawDatabase(path).exec("DROP TABLE settings");
    EXPECT_EQ(store.contextBudget(), 4000);
}

// Writing is stricter than reading: a value out of range is refused here, where contextBudget()
// would clamp it. Both bounds are allowed, and 999 and 32001 are the nearest refused.
TEST_F(ProjectsTest, SetContextBudgetRefusesOutOfRange)
{
    for (const qint64 accepted : {1000, 32000, 6000}) {
        store.setContextBudget(accepted);
        EXPECT_EQ(store.setting("context_budget"), QString::number(accepted));
    }
    // The 1 is made 64 bits wide before the shift, since shifting a plain int by 40 is undefined.
    for (const qint64 refused : {qint64(999), qint64(32001), qint64(-1), qint64(1) << 40}) {
        try {
            store.setContextBudget(refused);
            ADD_FAILURE() << refused << " accepted";
        } catch (const KelvoStoreError &error) {
            EXPECT_EQ(error, KelvoStoreError::invalid(
                                 "The context budget must be between 1,000 and 32,000 tokens."));
        }
    }
    // The last accepted value is still there, so none of the refused calls wrote.
    EXPECT_EQ(store.contextBudget(), 6000);
}
