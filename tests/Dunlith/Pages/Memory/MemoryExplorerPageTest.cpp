#include "Common/TestHome.h"
#include "Platform/Preferences.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/LongTextEdit.h"
#include "DesignSystem/Components/OpenableListView.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "MemoryExplorer/MemoryEditorModel.h"
#include "MemoryExplorer/MemoryExplorerModel.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryWrites/AwaitWrites.h"
#include "Pages/Memory/MemoryExplorerPage.h"
#include "Pages/Memory/MemoryEditor.h"
#include "Pages/Memory/MemoryHistoryView.h"
#include "Pages/Memory/MemoryListModel.h"
#include "Pages/Memory/MemoryRowDelegate.h"
#include "RawDatabase/RawDatabase.h"
#include "Shell/Model/ShellModel.h"
#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

class MemoryExplorerPageTest : public WidgetTesting::ComponentTest
{
protected:
    KelvoTest::TestHome home;
    QString path = home.path() + QStringLiteral("/kelvo.sqlite");
    KelvoHub hub {path};
    std::unique_ptr<QSettings> preferences = Preferences::open();
    ShellModel shell {*preferences};
    std::unique_ptr<MemoryExplorerPage> page;
    QString shop;

    KelvoStore &store() { return *hub.store(); }
    QString remember(const std::optional<QString> &projectId, const QString &title, NodeKind kind,
                     Reliability grade = Reliability::Verified, const QString &body = {})
    {
        return store().remember(std::nullopt, projectId, kind, title, body, grade, std::nullopt,
                                QStringLiteral("claude-code")).id;
    }
    void fill()
    {
        shop = store().setupProject(QStringLiteral("Shop"), std::nullopt, {}).project.id;
        remember(shop, QStringLiteral("Layered architecture"), NodeKind::Architecture, Reliability::Verified,
                 QStringLiteral("Views talk to models, models to the store. Nothing reaches the database directly."));
        const QString cart = remember(shop, QStringLiteral("Shopping cart"), NodeKind::Feature, Reliability::NeedsReview,
                                      QStringLiteral("Keeps the **basket** across visits."));
        store().remember(cart, shop, NodeKind::Feature, QStringLiteral("Shopping cart"),
                         QStringLiteral("Keeps the basket across visits and devices."), Reliability::Inferred,
                         std::nullopt, QStringLiteral("claude-code"));
        remember(shop, QStringLiteral("Use SQLite"), NodeKind::Decision, Reliability::Outdated);
        remember(std::nullopt, QStringLiteral("Style guide"), NodeKind::Note);
        store().logSession(shop, QStringLiteral("claude-code"), std::nullopt, QStringLiteral("Built the cart page"),
                           {QStringLiteral("cart.cpp"), QStringLiteral("cart.h")}, {QStringLiteral("Keep it simple")},
                           std::nullopt);
    }
    void make()
    {
        page = std::make_unique<MemoryExplorerPage>(hub, shell);
        page->resize(1280, 760);
    }
    // Shows the page and waits until it has read the memory.
    void show()
    {
        QSignalSpy loaded(&page->model(), &MemoryExplorerModel::loaded);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait());
    }
    void open()
    {
        make();
        show();
    }
    // Opens the page as the active window, where the keyboard can be followed.
    bool openActive()
    {
        open();
        QApplication::setActiveWindow(page.get());
        return QTest::qWaitForWindowActive(page.get());
    }
    // Shows the page inside a window, as in the application, where the page's minimum does not
    // widen the window; true once it has read the memory.
    bool openIn(QWidget &window)
    {
        page = std::make_unique<MemoryExplorerPage>(hub, shell);
        page->setParent(&window);
        QSignalSpy loaded(&page->model(), &MemoryExplorerModel::loaded);
        window.show();
        return loaded.wait();
    }
    // Waits while the field makes a long text's document away from the window's thread.
    static bool loads(LongTextEdit &field)
    {
        QSignalSpy loaded(&field, &LongTextEdit::loaded);
        return !field.isLoading() || loaded.wait(20000);
    }
    void screenshot(const QString &name)
    {
        const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        QList<QImage> images;
        for (const auto &[appearance, suffix] :
             {std::pair {Appearance::Light, "light"}, std::pair {Appearance::Dark, "dark"}}) {
            WidgetTesting::useAppearance(appearance);
            ASSERT_TRUE(WidgetTesting::settle(page.get()));
            const QImage image = page->grab().toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 3) {
                for (int x = 0; x < image.width(); x += 3)
                    colours.insert(image.pixel(x, y));
            }
            EXPECT_GT(colours.size(), 40) << name.toStdString() << ": next to nothing drawn";
            EXPECT_TRUE(image.save(folder + u'/' + WidgetTesting::screenshotName(QStringLiteral("memory-") + name) + u'-'
                                   + QLatin1String(suffix) + QStringLiteral(".png")));
            images.append(image);
        }
        EXPECT_NE(images.at(0), images.at(1));
        WidgetTesting::useAppearance(Appearance::Light);
    }
};

TEST_F(MemoryExplorerPageTest, Screenshots)
{
    open();
    screenshot(QStringLiteral("empty"));
    // As the run shows them: the screenshots are taken in French too.
    EXPECT_EQ(page->emptyTitle(), MemoryExplorerPage::tr("Memory is empty"));

    page.reset();
    fill();
    open();
    EXPECT_EQ(page->categoryItems().at(1)->trailing(), QStringLiteral("3"));
    EXPECT_EQ(page->categoryItems().at(8)->trailing(), QStringLiteral("1"));
    EXPECT_EQ(page->categoryItems().at(9)->trailing(), std::nullopt);
    EXPECT_EQ(page->list()->model()->rowCount(), 3);
    screenshot(QStringLiteral("list"));

    // By title: memories written within one clock tick may list in either order.
    const QList<KelvoNode> visible = page->model().visible();
    const auto cart = std::find_if(visible.cbegin(), visible.cend(),
                                   [](const KelvoNode &memory) { return memory.title == u"Shopping cart"; });
    ASSERT_NE(cart, visible.cend());
    page->model().selectMemory(cart->id);
    ASSERT_TRUE(page->editor());
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->editor()->historyTitle() == MemoryEditor::tr("History · 1 earlier version"); }))
        << page->editor()->historyTitle().toStdString();
    screenshot(QStringLiteral("editor"));

    page->categoryItems().at(8)->click();
    screenshot(QStringLiteral("sessions"));
}

// A memory of a newer version is refused: the page says why instead of "Memory is empty".
TEST_F(MemoryExplorerPageTest, AMemoryThatCannotBeOpenedIsUnavailableAndSaysWhy)
{
    const QString newer = home.path() + QStringLiteral("/newer.sqlite");
    RawDatabase(newer).exec("CREATE TABLE nodes (id TEXT); PRAGMA user_version = 4");
    KelvoHub refused {newer};
    ASSERT_FALSE(refused.store());
    page = std::make_unique<MemoryExplorerPage>(refused, shell);
    page->resize(1280, 760);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    EXPECT_EQ(page->emptyTitle(), "Memory unavailable");
    screenshot(QStringLiteral("unavailable"));
}

struct SessionsShown
{
    std::string name;
    bool logged; // the fixture's session of "Shop" is in the store
    bool filterOnBlog; // the project filter picks "Blog", which has no session
    QString title;

    friend void PrintTo(const SessionsShown &c, std::ostream *os) { *os << c.name; }
};

class SessionHistoryEmptyTable : public MemoryExplorerPageTest, public testing::WithParamInterface<SessionsShown>
{};

// The empty Session History tells a filter that hides every session from no session at all.
TEST_P(SessionHistoryEmptyTable, SaysWhyNoSessionIsListed)
{
    const QString blog = store().setupProject(QStringLiteral("Blog"), std::nullopt, {}).project.id;
    if (GetParam().logged)
        fill();
    open();
    page->model().setCategory(MemoryCategory::sessions);
    if (GetParam().filterOnBlog)
        page->model().setProjectFilter(blog);
    EXPECT_EQ(page->emptyTitle(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    MemoryExplorerPage, SessionHistoryEmptyTable,
    testing::Values(SessionsShown{"NothingLogged", false, false, "No sessions yet"},
                    SessionsShown{"NothingLoggedInAnyProject", false, true, "No sessions yet"},
                    SessionsShown{"FilterHidesEverySession", true, true, "No sessions in this project"},
                    SessionsShown{"SessionsShown", true, false, QString()}),
    [](const testing::TestParamInfo<SessionsShown> &info) { return info.param.name; });

// The French category titles and their counts show whole: the list widens to the longest
// ("Historique des sessions" with its count), and the English one keeps its width.
TEST_F(MemoryExplorerPageTest, TheCategoryListFitsItsLongestTitleInFrench)
{
    fill();
    const auto listWidth = [this] {
        open();
        QCoreApplication::processEvents();
        const QList<SidebarItem *> items = page->categoryItems();
        for (const SidebarItem *item : items)
            EXPECT_GE(item->width(), item->sizeHint().width()) << item->title().toStdString();
        return items.constFirst()->parentWidget()->width();
    };
    const int english = listWidth();
    WidgetTesting::FrenchTexts french;
    const int inFrench = listWidth();
    EXPECT_EQ(page->categoryItems().at(8)->title(), QStringLiteral("Historique des sessions"));
    EXPECT_FALSE(page->categoryItems().at(8)->isCollapsed());
    EXPECT_GT(inFrench, english);
}

TEST_F(MemoryExplorerPageTest, CreateNeedsOneVisibleCharacter)
{
    open();
    page->newMemoryButton()->click();
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(page->editor()->saveButton()->text(), "Create");
    EXPECT_FALSE(page->editor()->saveButton()->isEnabled());
    QTest::keyClicks(page->editor()->titleField(), QStringLiteral(" "));
    EXPECT_FALSE(page->editor()->saveButton()->isEnabled());
    QTest::keyClicks(page->editor()->titleField(), QStringLiteral("a"));
    EXPECT_TRUE(page->editor()->saveButton()->isEnabled());
    page->editor()->saveButton()->click();
    EXPECT_FALSE(page->editor()->saveButton()->isEnabled()) << "while it is written";
    KelvoTest::awaitWrites(hub);
    ASSERT_TRUE(page->model().selectedID());
    EXPECT_EQ(store().node(*page->model().selectedID())->title, QStringLiteral("a"));
    EXPECT_EQ(page->editor()->saveButton()->text(), "Save");
    EXPECT_FALSE(page->editor()->saveButton()->isEnabled());
}

TEST_F(MemoryExplorerPageTest, AFailedSaveShowsItsErrorUnderTheBodyAndKeepsTheEdit)
{
    fill();
    open();
    page->model().selectMemory(page->model().visible().first().id);
    const QString id = *page->model().selectedID();
    RawDatabase raw(path);
    raw.exec(QStringLiteral("CREATE TRIGGER no_updates BEFORE UPDATE ON nodes BEGIN SELECT RAISE(ABORT, 'updates refused'); END"));
    page->editor()->bodyEditor()->setPlainText(QStringLiteral("kept"));
    QSignalSpy loaded(&page->model(), &MemoryExplorerModel::loaded);
    page->editor()->saveButton()->click();
    KelvoTest::awaitWrites(hub);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait()) << "the failure's reload has landed";
    EXPECT_EQ(page->editor()->errorText(), "Memory database error: updates refused");
    EXPECT_EQ(page->editor()->bodyEditor()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(page->editor()->saveButton()->isEnabled());

    raw.exec(QStringLiteral("DROP TRIGGER no_updates"));
    page->editor()->saveButton()->click();
    KelvoTest::awaitWrites(hub);
    EXPECT_EQ(page->editor()->errorText(), QString());
    EXPECT_EQ(store().node(id)->body, QStringLiteral("kept"));
}

// Ctrl+S while another program holds the memory's write lock, then typing on: the field keeps
// what was typed, its caret and its undo when the save lands, and the next Ctrl+S stores it.
TEST_F(MemoryExplorerPageTest, TypingWhileASaveWaitsIsKeptInTheFieldAndSavedNext)
{
    fill();
    open();
    page->model().selectMemory(page->model().visible().first().id);
    const QString id = *page->model().selectedID();
    const QString stored = store().node(id)->body;
    LongTextEdit *body = page->editor()->bodyEditor();
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, QStringLiteral(" ALPHA"));
    RawDatabase holder(path);
    holder.exec(QStringLiteral("BEGIN IMMEDIATE"));
    holder.exec(QStringLiteral("INSERT INTO activity (kind, message, created_at) VALUES ('other', 'theirs', 1)"));
    QTest::keySequence(body, QKeySequence::Save);
    ASSERT_TRUE(page->editor()->model().isWriting());
    QTest::keyClicks(body, QStringLiteral(" BRAVO"));
    const int caret = body->textCursor().position();

    QSignalSpy loaded(&page->model(), &MemoryExplorerModel::loaded);
    holder.exec(QStringLiteral("COMMIT"));
    KelvoTest::awaitWrites(hub);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait());
    EXPECT_EQ(store().node(id)->body, stored + QStringLiteral(" ALPHA"));
    EXPECT_EQ(body->text(), stored + QStringLiteral(" ALPHA BRAVO"));
    EXPECT_EQ(body->textCursor().position(), caret);
    EXPECT_TRUE(page->editor()->saveButton()->isEnabled());

    QTest::keySequence(body, QKeySequence::Save);
    KelvoTest::awaitWrites(hub);
    EXPECT_EQ(store().node(id)->body, stored + QStringLiteral(" ALPHA BRAVO"));
    EXPECT_FALSE(page->editor()->saveButton()->isEnabled());
    EXPECT_TRUE(body->document()->isUndoAvailable()) << "the typing can still be undone";
}

// A long body typed on while its memory is created: the editor made for the memory created
// shows all that was typed, and the draft holds it.
TEST_F(MemoryExplorerPageTest, ALongBodyTypedOnWhileItIsCreatedIsKept)
{
    open();
    page->newMemoryButton()->click();
    QTest::keyClicks(page->editor()->titleField(), QStringLiteral("Long"));
    const QString text = QStringLiteral("word ").repeated(30'000);
    ASSERT_GT(text.size(), LongTextEdit::shownAtOnce);
    LongTextEdit *field = page->editor()->bodyEditor();
    field->setPlainText(text);
    page->editor()->saveButton()->click();
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, QStringLiteral("typed"));
    KelvoTest::awaitWrites(hub);

    ASSERT_TRUE(page->model().selectedID());
    EXPECT_EQ(store().node(*page->model().selectedID())->body, text);
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(page->model().draft()->body, text + QStringLiteral("typed"));
    EXPECT_EQ(page->editor()->bodyEditor()->text(), text + QStringLiteral("typed"));
    EXPECT_TRUE(page->editor()->saveButton()->isEnabled());
}

TEST_F(MemoryExplorerPageTest, DeletePermanentlyBringsBackThePlaceholder)
{
    fill();
    open();
    const QString id = page->model().visible().first().id;
    page->model().selectMemory(id);
    const QString title = page->model().draft()->title;
    page->editor()->deleteButton()->click();
    KelvoAlert *question = page->editor()->deleteConfirmation();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("Delete “") + title + QStringLiteral("”?"));
    EXPECT_TRUE(store().node(id)) << "nothing goes before the answer";
    question->button(KelvoAlert::Role::destructive)->click();
    KelvoTest::awaitWrites(hub);
    EXPECT_FALSE(store().node(id));
    EXPECT_FALSE(page->editor());
}

// The keyboard on the editor of a memory deleted goes to the row that takes its place in the
// list, or to the row before it when it was the last; never to the page's start.
TEST_F(MemoryExplorerPageTest, TheKeyboardGoesToTheNeighbouringRowOfADeletedMemory)
{
    fill();
    ASSERT_TRUE(openActive());
    OpenableListView *list = page->list();
    const auto idAt = [list](int row) {
        return list->model()->index(row, 0).data(MemoryListModel::MemoryRole).value<KelvoNode>().id;
    };
    ASSERT_EQ(list->model()->rowCount(), 3);
    const QString first = idAt(0);
    const QString last = idAt(2);
    const struct
    {
        int deleted;
        QString landsOn;
    } cases[] = {{1, last}, {1, first}};
    for (const auto &[deleted, landsOn] : cases) {
        SCOPED_TRACE(deleted);
        page->model().selectMemory(idAt(deleted));
        ASSERT_TRUE(page->editor());
        page->editor()->deleteButton()->setFocus(Qt::TabFocusReason);
        page->editor()->deleteButton()->click();
        ASSERT_TRUE(page->editor()->deleteConfirmation());
        page->editor()->deleteConfirmation()->button(KelvoAlert::Role::destructive)->click();
        KelvoTest::awaitWrites(hub);
        // The window the question closed over has the keyboard back.
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }, 5000))
            << QApplication::focusWidget();
        EXPECT_EQ(list->currentIndex().data(MemoryListModel::MemoryRole).value<KelvoNode>().id, landsOn);
        EXPECT_FALSE(page->editor());
    }
}

// A memory opened from elsewhere (the palette, the graph's details) is there to be read: the
// keyboard goes to its content.
TEST_F(MemoryExplorerPageTest, AMemoryOpenedFromElsewhereHasTheKeyboardOnItsContent)
{
    fill();
    ASSERT_TRUE(openActive());
    const QString id = page->model().visible().last().id;
    shell.setMemoryToOpen(id);
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(page->model().selectedID(), id);
    EXPECT_EQ(QApplication::focusWidget(), page->editor()->bodyEditor());
}

TEST_F(MemoryExplorerPageTest, FitsFromTheNarrowestWindowUpWithTheActionsInView)
{
    fill();
    const QString shipping = store().setupProject(QStringLiteral("Boutique en ligne — refonte complète du panier d'achat"),
                                                  std::nullopt, {}).project.id;
    const QString title = QStringLiteral("Le panier garde les articles après la déconnexion et les fusionne à la reconnexion");
    const QString id = remember(shipping, title, NodeKind::Task, Reliability::Inferred, QStringLiteral("Body"));
    store().remember(id, shipping, NodeKind::Task, title, QStringLiteral("Second body"), Reliability::NeedsReview,
                     TaskStatus::InProgress, QStringLiteral("claude-code"));
    QWidget window;
    ASSERT_TRUE(openIn(window));
    page->model().selectMemory(id);
    ASSERT_TRUE(page->editor());

    // The page's width in a window of 760 with the sidebar open, of 1024, of 1280, and
    // either side of where the categories fold into symbols.
    const struct
    {
        int width;
        bool categoriesFolded;
    } cases[] {{528, true}, {792, true}, {801, true}, {802, false}, {1048, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 430);
        page->setGeometry(window.rect());
        ASSERT_TRUE(WidgetTesting::settle(&window));
        EXPECT_THAT(WidgetTesting::overflowing(&window), testing::IsEmpty());
        EXPECT_EQ(page->categoryItems().first()->isCollapsed(), c.categoriesFolded);
        for (const KelvoButton *action : {page->editor()->archiveButton(), page->editor()->deleteButton(),
                                          page->editor()->saveButton()})
            EXPECT_TRUE(WidgetTesting::fullyInView(action)) << action->text().toStdString();
        EXPECT_EQ(page->editor()->titleField()->cursorPosition(), 0) << "the title reads from its beginning";
    }
    page->setParent(nullptr);
}

TEST_F(MemoryExplorerPageTest, EveryCategoryTitleShowsWholeOnTheNarrowestWindow)
{
    fill();
    QWidget window;
    ASSERT_TRUE(openIn(window));
    // The page's width in a window of 760 with the sidebar open.
    window.resize(528, 430);
    page->setGeometry(window.rect());
    for (const MemoryCategory category : allCases<MemoryCategory>()) {
        SCOPED_TRACE(title(category).toStdString());
        page->model().setCategory(category);
        ASSERT_TRUE(WidgetTesting::settle(&window));
        EXPECT_THAT(WidgetTesting::elidedTexts(&window), testing::IsEmpty());
        EXPECT_THAT(WidgetTesting::clippedTexts(&window), testing::IsEmpty());
        EXPECT_THAT(WidgetTesting::overflowing(&window), testing::IsEmpty());
    }
    page->setParent(nullptr);
}

TEST_F(MemoryExplorerPageTest, TheListSaysItIsReadingUntilTheMemoryArrives)
{
    fill();
    make();
    QSignalSpy loaded(&page->model(), &MemoryExplorerModel::loaded);
    page->show();
    EXPECT_TRUE(page->isShowingLoading());
    EXPECT_EQ(page->emptyTitle(), QString()) << "no \"Memory is empty\" while the memory is read";
    ASSERT_TRUE(loaded.wait());
    EXPECT_FALSE(page->isShowingLoading());
    EXPECT_EQ(page->list()->model()->rowCount(), 3);

    // The next visit shows what this one read at once.
    make();
    page->show();
    EXPECT_FALSE(page->isShowingLoading());
    EXPECT_EQ(page->list()->model()->rowCount(), 3);
}

// Without a mouse: Tab reaches the list, where a ring shows the memory the keyboard is on and a
// screen reader hears the row's badge, kind, project and date besides its title; Return, Enter
// and Space open that memory, the toggle action of a screen reader the memory it is offered on.
// A memory opened otherwise (from the palette), or found again after a save has read the list
// anew, is the one the keyboard goes on from.
TEST_F(MemoryExplorerPageTest, AMemoryOpensFromTheKeyboardAndTheAccessibleAction)
{
    fill();
    ASSERT_TRUE(openActive());
    OpenableListView *list = page->list();
    const auto memoryAt = [list](int row) {
        return list->model()->index(row, 0).data(MemoryListModel::MemoryRole).value<KelvoNode>();
    };
    const auto currentMemory = [list] { return list->keyboardRow().data(MemoryListModel::MemoryRole).value<KelvoNode>(); };
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_TRUE(WidgetTesting::tabWalk(page->newMemoryButton()).contains(list));

    const QImage unfocused = list->viewport()->grab().toImage();
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_NE(list->viewport()->grab().toImage(), unfocused) << "the row the keyboard is on shows it";
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QTest::keyClick(list, key);
        EXPECT_EQ(page->model().selectedID(), currentMemory().id) << key;
        ASSERT_TRUE(page->editor());
        QTest::keyClick(list, Qt::Key_Down);
    }

    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(list)->tableInterface()->cellAt(1, 0);
    ASSERT_TRUE(row && row->actionInterface());
    EXPECT_EQ(row->text(QAccessible::Name), memoryAt(1).title);
    EXPECT_TRUE(row->text(QAccessible::Description).startsWith(title(memoryAt(1).reliability) + QStringLiteral(" · ")))
        << row->text(QAccessible::Description).toStdString();
    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(page->model().selectedID(), memoryAt(1).id);
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());

    page->model().selectMemory(memoryAt(2).id);
    EXPECT_EQ(currentMemory().id, memoryAt(2).id);
    QSignalSpy reread(&page->model(), &MemoryExplorerModel::contentChanged);
    page->editor()->bodyEditor()->setPlainText(QStringLiteral("Changed"));
    page->editor()->saveButton()->click();
    KelvoTest::awaitWrites(hub);
    ASSERT_TRUE(reread.count() > 0 || reread.wait());
    EXPECT_EQ(currentMemory().id, *page->model().selectedID());
}

// Tab and Shift+Tab leave the memory's content as they leave every field, and type no tab.
TEST_F(MemoryExplorerPageTest, TabAndShiftTabLeaveTheContent)
{
    fill();
    ASSERT_TRUE(openActive());
    page->model().selectMemory(page->model().visible().first().id);
    QPlainTextEdit *body = page->editor()->bodyEditor();
    const QString text = body->toPlainText();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        body->setFocus(Qt::TabFocusReason);
        QTest::keyClick(body, key);
        EXPECT_NE(QApplication::focusWidget(), body) << key;
    }
    EXPECT_EQ(body->toPlainText(), text);
}

// Counts the rows whose size the list asks for.
class CountingRowDelegate : public MemoryRowDelegate
{
public:
    using MemoryRowDelegate::MemoryRowDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++asked;
        return MemoryRowDelegate::sizeHint(option, index);
    }
    mutable int asked = 0;
};

TEST_F(MemoryExplorerPageTest, ALongListAsksTheSizeOfFewRows)
{
    shop = store().setupProject(QStringLiteral("Shop"), std::nullopt, {}).project.id;
    const QString longBody = QStringLiteral("A body long enough to wrap onto a second line and then far beyond it. ").repeated(20);
    store().transaction([&] {
        for (int i = 0; i < 600; ++i)
            remember(shop, QStringLiteral("Memory %1").arg(i), NodeKind::Note, Reliability::Verified,
                     i % 3 == 0 ? QString() : i % 3 == 1 ? QStringLiteral("One line.") : longBody);
    });
    make();
    auto *rows = new CountingRowDelegate(page->list());
    page->list()->setItemDelegate(rows);
    show();
    ASSERT_TRUE(WidgetTesting::settle(page.get()));
    ASSERT_EQ(page->list()->model()->rowCount(), 600);
    EXPECT_LT(rows->asked, 60) << "the list measures only what it shows";
    const QAbstractItemModel &model = *page->list()->model();
    EXPECT_EQ(page->list()->visualRect(model.index(0, 0)).height(), page->list()->visualRect(model.index(2, 0)).height());
}

// A memory has no size limit: the editor holds a megabyte whole, character for character, its
// preview shows it all, and a save after an edit keeps every other character.
TEST_F(MemoryExplorerPageTest, ALongMemoryIsWholeInTheEditorAndASaveKeepsIt)
{
    const QString paragraph = QStringLiteral("Every page reads the *long* memory\u00A0in part;\u2028the editor, whole.\n\n");
    const QString body = paragraph.repeated((1 << 20) / paragraph.size());
    const QString id = remember(std::nullopt, QStringLiteral("Long notes"), NodeKind::Note, Reliability::Verified, body);
    store().remember(id, std::nullopt, NodeKind::Note, QStringLiteral("Long notes"), body + u'.', Reliability::Verified,
                     std::nullopt, QStringLiteral("claude-code"));
    open();
    page->model().selectMemory(id);
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(page->model().draft()->body, body + u'.') << "opening it changes nothing";
    EXPECT_FALSE(page->editor()->saveButton()->isEnabled());
    LongTextEdit *editor = page->editor()->bodyEditor();
    ASSERT_TRUE(loads(*editor));

    page->editor()->findChild<KelvoSegmented *>()->setSelection(true);
    const QList<LongTextEdit *> fields = page->editor()->findChildren<LongTextEdit *>();
    const auto preview = std::find_if(fields.cbegin(), fields.cend(), [](const LongTextEdit *field) {
        return field->accessibleName() == MemoryEditor::tr("Preview");
    });
    ASSERT_NE(preview, fields.cend());
    EXPECT_TRUE((*preview)->isVisibleTo(page->editor()));
    ASSERT_TRUE(loads(**preview));
    EXPECT_EQ((*preview)->text(), KelvoFormat::markdown(body + u'.').plainText());
    page->editor()->findChild<KelvoSegmented *>()->setSelection(false);

    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QStringLiteral("!"));
    page->editor()->saveButton()->click();
    KelvoTest::awaitWrites(hub);
    EXPECT_EQ(store().node(id)->body, body + QStringLiteral(".!"));
}

// A line break typed in Content is saved as a line feed, Shift+Return's too; what the memory
// held when it was opened (its carriage returns, line separators, no-break spaces) is saved
// byte for byte, after an edit of its text and after a save of its title alone.
TEST_F(MemoryExplorerPageTest, TypedLineBreaksAreSavedAsLineFeedsAndTheRestAsItWas)
{
    const QString body = QStringLiteral("first\r\nsecond\u2028still second\rthird\u00a0end");
    const QString id = remember(std::nullopt, QStringLiteral("Breaks"), NodeKind::Note, Reliability::Verified, body);
    open();
    page->model().selectMemory(id);
    page->editor()->titleField()->end(false);
    QTest::keyClicks(page->editor()->titleField(), QStringLiteral(" kept"));
    page->editor()->saveButton()->click();
    KelvoTest::awaitWrites(hub);
    EXPECT_EQ(store().node(id)->title, QStringLiteral("Breaks kept"));
    EXPECT_EQ(store().node(id)->body, body);

    LongTextEdit *editor = page->editor()->bodyEditor();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("too"));
    page->editor()->saveButton()->click();
    KelvoTest::awaitWrites(hub);
    EXPECT_EQ(store().node(id)->body, body + QStringLiteral("\ntyped\ntoo"));
}

// Session History draws its rows, one per session shown and no widgets each; a row is as tall
// as its texts, so a session with files and decisions takes more room than a bare one, and a
// screen reader hears the project, the client, the time and the summary.
TEST_F(MemoryExplorerPageTest, SessionHistoryDrawsARowPerSessionAsTallAsItsTexts)
{
    fill();
    store().logSession(shop, QStringLiteral("codex"), std::nullopt, QStringLiteral("Bare"), {}, {}, std::nullopt);
    open();
    page->model().setCategory(MemoryCategory::sessions);
    QListView *list = page->sessionList();
    ASSERT_TRUE(list->isVisibleTo(page.get()));
    ASSERT_TRUE(WidgetTesting::settle(page.get()));
    const QAbstractItemModel &rows = *list->model();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_TRUE(list->viewport()->findChildren<QWidget *>().isEmpty()) << "no widget per row";
    // Both sessions may start within the same second: found by their client, not their order.
    const bool bareFirst = rows.index(0, 0).data().toString().contains(QStringLiteral("codex"));
    const QModelIndex bare = rows.index(bareFirst ? 0 : 1, 0);
    const QModelIndex detailed = rows.index(bareFirst ? 1 : 0, 0);
    EXPECT_TRUE(bare.data().toString().startsWith(QStringLiteral("Shop, codex, "))) << bare.data().toString().toStdString();
    EXPECT_TRUE(bare.data().toString().endsWith(QStringLiteral(", Bare")));
    EXPECT_GT(list->visualRect(detailed).height(), list->visualRect(bare).height());

    // Each row is read as an item of the list, and offers nothing to do: a row opens nothing.
    QAccessibleInterface *history = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->childCount(), 2);
    QAccessibleInterface *read = history->child(bare.row());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::ListItem);
    EXPECT_EQ(read->text(QAccessible::Name), bare.data().toString());
    EXPECT_EQ(history->indexOfChild(read), bare.row());
    EXPECT_EQ(read->parent(), history);
    EXPECT_TRUE(!read->actionInterface() || read->actionInterface()->actionNames().isEmpty());
}

// Without a mouse: Tab reaches Session History, where a ring shows the session the keyboard is
// on and the arrows go from session to session; a click on a row, which opens nothing, leaves the
// keyboard where it was.
TEST_F(MemoryExplorerPageTest, SessionHistoryIsWalkedByTheKeyboard)
{
    fill();
    store().logSession(shop, QStringLiteral("codex"), std::nullopt, QStringLiteral("Bare"), {}, {}, std::nullopt);
    ASSERT_TRUE(openActive());
    page->model().setCategory(MemoryCategory::sessions);
    QListView *list = page->sessionList();
    ASSERT_TRUE(WidgetTesting::settle(page.get()));
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_TRUE(WidgetTesting::tabWalk(page->searchField()).contains(list));

    const QImage unfocused = list->viewport()->grab().toImage();
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_NE(list->viewport()->grab().toImage(), unfocused) << "the row the keyboard is on shows it";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    QAccessibleInterface *history = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(history && history->focusChild());
    EXPECT_EQ(history->focusChild(), history->child(1)) << "a screen reader is on the row the keyboard is on";
    EXPECT_TRUE(history->child(1)->state().focused);
    EXPECT_FALSE(history->child(0)->state().focused);

    page->searchField()->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_FALSE(list->hasFocus());
}

// A memory an AI client updated many times: the history counts every version, lists the newest
// few and reads older ones a page at a time; a Restore puts back the whole text of the one it
// names, not the excerpt its row shows.
TEST_F(MemoryExplorerPageTest, TheHistoryListsTheNewestVersionsAndReadsOlderOnesOnDemand)
{
    const QString oldest = QStringLiteral("The first plan, in full. ").repeated(200);
    const QString id = remember(std::nullopt, QStringLiteral("v0"), NodeKind::Task, Reliability::Verified, oldest);
    for (int i = 1; i <= 32; ++i)
        store().remember(id, std::nullopt, NodeKind::Task, QStringLiteral("v%1").arg(i), QString(), Reliability::Inferred,
                         std::nullopt, QStringLiteral("kelvo-mcp"));
    open();
    page->model().selectMemory(id);
    ASSERT_TRUE(page->editor());
    const auto history = [&] { return page->editor()->historyView(); };
    const auto listed = [&] { return history() ? history()->restoreButtons().size() : -1; };
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed() == 5; })) << listed();
    EXPECT_EQ(page->editor()->historyTitle(), "History · 32 earlier versions");
    ASSERT_TRUE(history()->moreButton()->isVisibleTo(history()));
    EXPECT_EQ(history()->moreButton()->text(), "Show 25 older versions");

    history()->moreButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed() == 30; })) << listed();
    EXPECT_EQ(history()->moreButton()->text(), "Show 2 older versions");
    history()->moreButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed() == 32; })) << listed();
    EXPECT_FALSE(history()->moreButton()->isVisibleTo(history()));

    history()->restoreButtons().last()->click();
    KelvoTest::awaitWrites(hub);
    EXPECT_EQ(store().node(id)->body, oldest);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->editor()->historyTitle() == "History · 33 earlier versions"; }))
        << page->editor()->historyTitle().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed() == 5; })) << "read anew from the newest";
}

TEST_F(MemoryExplorerPageTest, HistoryTitles)
{
    EXPECT_EQ(MemoryEditor::historyTitle(0), "History · 0 earlier versions");
    EXPECT_EQ(MemoryEditor::historyTitle(1), "History · 1 earlier version");
    EXPECT_EQ(MemoryEditor::historyTitle(2), "History · 2 earlier versions");
}

} // namespace
