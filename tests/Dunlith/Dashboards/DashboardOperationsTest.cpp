// What each layout operation does to the store and its file.
#include "Dashboards/DashboardStore.h"
#include "DashboardTesting.h"

#include "Common/QtPrinters.h"
#include "Common/TestFiles.h"
#include "Common/TestHome.h"

#include <gtest/gtest.h>

using namespace DashboardTesting;
using KelvoTest::TestHome;

namespace {

// Gives each test a store on a file in its own temporary home, which starts with one active layout
// of the standard widgets. Tests compare the store in memory with the file decoded afresh, so an
// operation that forgets to save is noticed.
class DashboardOperationsTest : public ::testing::Test
{
protected:
    // Members are built in the order declared: the path needs the home, and the store needs the
    // path.
    TestHome home;
    QString path = home.path() + "/KelvoAI/layouts.json";
    DashboardStore store {path};

    // The store's state as the file holds it.
    DashboardFile onDisk() const { return DashboardFile::decode(KelvoTest::readAll(path)); }

    // The active layout's widgets named A, B, C, ... in their order.
    QStringList order(const QList<QUuid> &named) const
    {
        // The letter is the widget's position in the given list, not in the layout. A widget
        // missing from the list has index -1 and shows as '@'.
        QStringList letters;
        for (const WidgetInstance &widget : store.active().widgets)
            letters.append(QString(QChar(char16_t(u'A' + named.indexOf(widget.id)))));
        return letters;
    }
};

} // namespace

TEST_F(DashboardOperationsTest, MovePutsTheWidgetRightBeforeTheTarget)
{
    // The ids are taken once, before any move, so that A to E keep naming the same widgets through
    // all the cases.
    const QList<QUuid> ids = widgetIds(store.active()).first(5);
    DashboardLayout five = store.active();
    five.widgets = five.widgets.first(5);
    store.setActive(five);

    // The cases build on each other, each starting from the order the one before it left. From B C
    // A D E, moving D before B gives D B C A E; an unknown target then sends B to the end, and the
    // last two cases leave that order alone.
    const struct
    {
        const char *name;
        int widget;
        std::optional<int> target;
        QStringList order;
    } cases[] = {
        {"forward", 0, 3, {"B", "C", "A", "D", "E"}},
        {"backward", 3, 1, {"D", "B", "C", "A", "E"}},
        {"unknown target appends", 1, std::nullopt, {"D", "C", "A", "E", "B"}},
        {"onto itself", 2, 2, {"D", "C", "A", "E", "B"}},
        {"already right before the target", 2, 0, {"D", "C", "A", "E", "B"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store.move(ids.at(c.widget), c.target ? ids.at(*c.target) : QUuid::createUuid());
        EXPECT_EQ(order(ids), c.order);
        // The file is compared after each move, including the moves that change nothing.
        EXPECT_EQ(onDisk().layouts.first(), store.active());
    }
    const DashboardLayout before = store.active();
    store.move(QUuid::createUuid(), ids.first());
    EXPECT_EQ(store.active(), before) << "an unknown widget changes nothing";
}

TEST_F(DashboardOperationsTest, RenameTrimsAndIgnoresBlanksNewLayoutKeepsTheNameAsGiven)
{
    const QUuid id = store.activeID();
    // These run in sequence as well: the two blank names must leave "Work" from the first rename
    // in place.
    const struct
    {
        QString name;
        QString stored;
    } renames[] = {
        {"  Work  ", "Work"}, {" \t\n ", "Work"}, {"", "Work"}, {"\nHome\t", "Home"},
    };
    for (const auto &r : renames) {
        store.rename(id, r.name);
        EXPECT_EQ(store.active().name, r.stored);
        EXPECT_EQ(onDisk().layouts.first().name, r.stored);
    }
    // An unknown id renames nothing, and in particular not the active layout.
    store.rename(QUuid::createUuid(), "Nobody");
    EXPECT_EQ(names(store.layouts()), QStringList {"Home"});

    // Unlike a rename, the name isn't trimmed. The new layout goes to the end, becomes active and,
    // with no source given, has the standard widgets.
    store.newLayout("  spaced  ");
    EXPECT_EQ(names(store.layouts()), (QStringList {"Home", "  spaced  "}));
    EXPECT_EQ(store.activeID(), store.layouts().last().id);
    EXPECT_EQ(kindsAndSizes(store.active()), standardKindsAndSizes);
    EXPECT_EQ(onDisk().activeID, store.activeID());
}

TEST_F(DashboardOperationsTest, NewLayoutCopiesKindsAndSizesUnderNewIds)
{
    // The source is first made to differ from the standard layout, otherwise a copy that ignored
    // it would pass too.
    store.resize(store.active().widgets.first().id, BentoSize::ExtraLarge);
    store.add(WidgetKind::activeProjects);
    const DashboardLayout source = store.active();

    store.newLayout("Copy", source);
    const DashboardLayout copy = store.active();
    EXPECT_EQ(store.layouts().size(), 2);
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.name, "Copy");
    EXPECT_EQ(kindsAndSizes(copy), kindsAndSizes(source));
    // Widgets are addressed by id, so an id shared between two layouts would be ambiguous.
    for (const QUuid &id : widgetIds(copy))
        EXPECT_FALSE(widgetIds(source).contains(id));
    EXPECT_EQ(onDisk().layouts, store.layouts());
}

TEST_F(DashboardOperationsTest, DeleteKeepsOneLayoutAndMovesTheActiveOne)
{
    const QUuid first = store.activeID();
    store.deleteLayout(first);
    EXPECT_EQ(store.layouts().size(), 1) << "the only layout stays";

    store.newLayout("Second");
    const QUuid second = store.activeID();
    // An unknown id must not remove anything, even though there are two layouts and a deletion
    // would be allowed.
    store.deleteLayout(QUuid::createUuid());
    EXPECT_EQ(store.layouts().size(), 2);
    store.deleteLayout(second);
    ASSERT_EQ(store.layouts().size(), 1);
    EXPECT_EQ(store.activeID(), first) << "the other one becomes active";
    EXPECT_EQ(onDisk().activeID, first);

    store.newLayout("Third");
    const QUuid third = store.activeID();
    store.deleteLayout(first);
    EXPECT_EQ(store.activeID(), third) << "deleting another layout keeps the active one";
}

TEST_F(DashboardOperationsTest, AddResizeRemoveAndSelect)
{
    store.add(WidgetKind::recentActivity);
    store.add(WidgetKind::recentActivity);
    const QList<WidgetInstance> widgets = store.active().widgets;
    // The nine standard widgets plus two; the added ones are at the end, at indexes 9 and 10.
    ASSERT_EQ(widgets.size(), 11) << "a present kind is added again";
    EXPECT_EQ(widgets.at(9).kind, WidgetKind::recentActivity);
    EXPECT_EQ(widgets.at(9).size, BentoSize::Large) << "added at its own size";
    EXPECT_NE(widgets.at(9).id, widgets.at(10).id);

    store.resize(widgets.at(9).id, BentoSize::Small);
    EXPECT_EQ(store.active().widgets.at(9).size, BentoSize::Small);
    // Resizing an unknown widget is ignored: the count below is 10, the 11 from before less the
    // one removed.
    store.resize(QUuid::createUuid(), BentoSize::Small);
    store.remove(widgets.at(9).id);
    EXPECT_EQ(store.active().widgets.size(), 10);
    EXPECT_EQ(onDisk().layouts.first(), store.active());

    store.newLayout("Other");
    const QUuid other = store.activeID();
    // Going back to the first layout shows that its ten widgets survived the creation of another
    // one.
    store.select(store.layouts().first().id);
    EXPECT_EQ(store.active().widgets.size(), 10);
    // An unknown id leaves both the selection and the file on the first layout.
    store.select(QUuid::createUuid());
    EXPECT_EQ(store.activeID(), store.layouts().first().id);
    EXPECT_EQ(onDisk().activeID, store.layouts().first().id);
    EXPECT_NE(other, store.activeID());
}
