/*
 * Shows the extensions found on disk as filterable cards with a detail pane, either every kind
 * plus a library tab or just skills, commands and agents. A reload hands fresh scopes to the
 * browser; its scanApplied signal then refreshes the summary, account list, card area and pane.
 * Search, account and kind choices go to the filter model, whose row signals decide between cards
 * and the empty state. Switching, removing or creating something ends in a toast and another
 * reload, so the view follows the files and is never patched by hand.
 */
#include "Pages/Extensions/ExtensionsPage.h"

#include "Accounts/ProfileManager.h"
#include "Base/KelvoError.h"
#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoDivider.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/LoadingState.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Components/ToastBand.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Extensions/ExtensionBrowser.h"
#include "Extensions/ExtensionFilterModel.h"
#include "Extensions/ExtensionOverview.h"
#include "Platform/QueuedResult.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Extensions/DetailPaneArea.h"
#include "Pages/Extensions/ExtensionDetail.h"
#include "Pages/Extensions/ExtensionGrid.h"
#include "Pages/Extensions/ExtensionsLibraryTab.h"
#include "Pages/Extensions/KindChip.h"
#include "Pages/Extensions/NewSkillSheet.h"
#include "Platform/AppPaths.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The slash is part of the test so that only whole folder names match: with home /home/me,
// /home/me/skills/x becomes ~/skills/x, while /home/me2/x stays as it is. The home folder itself
// also stays written out.
QString homeAsTilde(const QString &path)
{
    const QString home = AppPaths::home();
    return path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path;
}

} // namespace

ExtensionsPage::ExtensionsPage(Mode mode, const AppEnvironment &environment, QWidget *parent,
                               ExtensionFileActions files, ExtensionBrowser *browser)
    : QWidget(parent)
    , m_mode(mode)
    , m_environment(environment)
    , m_files(std::move(files))
    , m_browser(browser ? browser : new ExtensionBrowser(this))
    , m_filter(new ExtensionFilterModel(kinds(mode), this))
{
    // A browser handed in becomes the page's child here and is destroyed with it; for one made
    // above this changes nothing.
    m_browser->setParent(this);
    // Must come before header(): the controls built there connect to the filter, and updateSummary
    // reads its kind and scope.
    m_filter->setSourceModel(m_browser->model());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(new KelvoDivider(Qt::Horizontal));
    m_content = new QStackedWidget;
    m_content->addWidget(installedArea());
    // The order of the two pages matters: setTab addresses the installed area as index 0 and the
    // library as index 1.
    if (mode == Mode::all) {
        m_library = new ExtensionsLibraryTab(m_environment, m_browser);
        m_content->addWidget(m_library);
    }
    // The cards keep room for one column of their least width beside the pane.
    m_body = new DetailPaneArea(m_content, ExtensionGrid::leastColumnWidth + 2 * ExtensionGrid::margin,
                                ExtensionDetail::paneWidth);
    // The outcome of a switch, a removal or a new skill takes a band under the cards, beside
    // the detail pane: the header never grows under the pointer, and no card is covered.
    m_notices = new ToastBand(m_content, [this](int band) { m_content->setContentsMargins(0, 0, 0, band); });
    column->addWidget(m_body, 1);

    connect(m_browser, &ExtensionBrowser::scanApplied, this, &ExtensionsPage::scanApplied);
    // setKind, the search field and the account list don't call updateInstalled themselves; these
    // three signals do it whenever their filtering adds, removes or resets rows.
    connect(m_filter, &QAbstractItemModel::modelReset, this, &ExtensionsPage::updateInstalled);
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, &ExtensionsPage::updateInstalled);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, &ExtensionsPage::updateInstalled);
    // Gives the labels, chips and card area a first state before any scan has run; the widgets
    // they touch all exist by now.
    updateSummary();
    updateInstalled();
    KelvoPainting::followAppearance(this);
}

// One list serves the filter, the chips and their counts, the subtitle and the account options, so
// a kind added here appears in all of them. Its order is also the order of the chips.
QList<ExtensionKind> ExtensionsPage::kinds(Mode mode)
{
    if (mode == Mode::skills)
        return {ExtensionKind::skill, ExtensionKind::command, ExtensionKind::agent};
    const auto all = allCases<ExtensionKind>();
    return QList<ExtensionKind>(all.begin(), all.end());
}

QWidget *ExtensionsPage::header()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(32, 16, 32, 16);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(new KelvoLabel(m_mode == Mode::all ? tr("Extensions") : tr("Skills"), KelvoFont::h1(),
                                     KelvoColor::textPrimary()));
    m_subtitle = new KelvoLabel(QString(), KelvoFont::body(), KelvoColor::textSecondary());
    m_subtitle->setWrapping(true);
    titles->addWidget(m_subtitle);
    m_unread = new KelvoLabel(QString(), KelvoFont::bodySmall(), KelvoColor::warning());
    m_unread->setWrapping(true);
    // Stays hidden until updateSummary finds something to report, so it takes no room in the
    // header.
    m_unread->hide();
    titles->addWidget(m_unread);
    titleRow->addLayout(titles, 1);
    if (m_mode == Mode::skills) {
        m_newSkill = new KelvoButton(tr("New Skill"), KelvoButtonKind::Primary, KelvoControlSize::Regular);
        m_newSkill->setSymbol(QStringLiteral("plus"));
        connect(m_newSkill, &KelvoButton::clicked, this, &ExtensionsPage::createSkill);
        titleRow->addWidget(m_newSkill, 0, Qt::AlignTop);
    }
    auto *reload = new IconButton(QStringLiteral("arrow.clockwise"), tr("Reload from disk"));
    connect(reload, &IconButton::clicked, this, &ExtensionsPage::reload);
    titleRow->addWidget(reload, 0, Qt::AlignTop);
    layout->addLayout(titleRow);

    layout->addWidget(controls());
    return box;
}

QWidget *ExtensionsPage::controls()
{
    // Tabs, search, account and kind chips in a row that wraps on a narrow window; the chips
    // wrap among themselves, never cut in the middle.
    auto *row = new QWidget;
    auto *layout = new FlowLayout(12, row);
    // The tabs exist in the same mode as m_library; setTab checks both pointers because Skills has
    // neither.
    if (m_mode == Mode::all) {
        m_tabs = new KelvoSegmented({{int(Tab::installed), tr("Installed")}, {int(Tab::library), tr("Kelvo AI")}});
        m_tabs->hearAsTabs();
        // Selected before the connection is made: a signal now would run setTab while m_content is
        // not built yet.
        m_tabs->setSelection(int(Tab::installed));
        connect(m_tabs, &KelvoSegmented::selectionChanged, this,
                [this](const QVariant &value) { setTab(Tab(value.toInt())); });
        layout->addWidget(m_tabs);
    }
    m_search = new SearchField(m_mode == Mode::skills ? tr("Search skills") : tr("Search extensions"));
    m_search->setFixedWidth(240);
    connect(m_search, &SearchField::textChanged, m_filter, &ExtensionFilterModel::setQuery);
    layout->addWidget(m_search);
    m_account = new KelvoSelect(tr("Account"), {{QVariant(), tr("All accounts")}});
    m_account->setFixedWidth(190);
    m_account->setSelection(QVariant());
    // The null value of "All accounts" becomes nullopt, which lifts the scope filter; any other
    // value is passed on as a scope key. The chip counts depend on the scope, hence the new
    // summary.
    connect(m_account, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        m_filter->setScopeKey(value.isNull() ? std::nullopt : std::optional(value.toString()));
        updateSummary();
    });
    layout->addWidget(m_account);

    m_chipRow = new QWidget;
    // One kind is shown at a time.
    AccessibleChoice::setGroup(m_chipRow, AccessibleChoice::Group::labelled);
    m_chipRow->setAccessibleName(tr("Kind"));
    auto *chips = new FlowLayout(4, m_chipRow);
    // The outer lambda is used only inside this function and may capture by reference. The click
    // handler outlives it, so it takes its own copy of the kind.
    const auto addChip = [&](std::optional<ExtensionKind> kind, const QString &title) {
        auto *chip = new KindChip(title);
        AccessibleChoice::set(chip, AccessibleChoice::Kind::radioButton);
        connect(chip, &KindChip::clicked, this, [this, kind] { setKind(kind); });
        // "All" stores an invalid QVariant; updateSummary reads that back as nullopt, the same
        // value the filter holds when no kind is chosen.
        chip->setProperty("kind", kind ? QVariant::fromValue(*kind) : QVariant());
        m_chips.append(chip);
        chips->addWidget(chip);
    };
    addChip(std::nullopt, tr("All"));
    for (ExtensionKind kind : kinds(m_mode))
        addChip(kind, title(kind));
    layout->addWidget(m_chipRow);
    layout->setAlignment(m_chipRow, Qt::AlignVCenter);
    return row;
}

QWidget *ExtensionsPage::installedArea()
{
    m_installed = new QStackedWidget;
    m_loading = new LoadingState(tr("Reading your AI clients' configuration…"));
    m_installed->addWidget(m_loading);
    m_grid = new ExtensionGrid;
    m_grid->setAccessibleName(m_mode == Mode::all ? tr("Extensions") : tr("Skills"));
    m_grid->setModel(m_filter);
    connect(m_grid, &ExtensionGrid::cardClicked, this, [this](const QString &id) { select(id); });
    m_installed->addWidget(m_grid);
    // A lasting page for the empty state: updateInstalled replaces the widget inside it while the
    // stack keeps its three pages.
    m_emptySlot = new QWidget;
    new QVBoxLayout(m_emptySlot);
    m_installed->addWidget(m_emptySlot);
    return m_installed;
}

// The first scan waits until the page is really shown. Show events come again when the user
// returns to the page, and the flag keeps those from scanning anew.
void ExtensionsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        reload();
    }
}

void ExtensionsPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KelvoColor::background().color());
}

// The scopes are worked out again for each scan, so profiles changed since the last one are taken
// in. Without a manager an empty first argument and the profile store at its default root stand
// in.
void ExtensionsPage::reload()
{
    m_browser->reload(m_environment.manager ? ExtensionScopes::current(*m_environment.manager)
                                            : ExtensionScopes::current({}, ProfileStore(ProfileStore::defaultRoot())));
}

QString ExtensionsPage::subtitle() const
{
    if (m_browser->isLoading())
        return tr("Reading your AI clients' configuration…");
    return ExtensionOverview::subtitle(m_browser->items(), kinds(m_mode));
}

// The selection is kept as an id rather than an item, so it survives the scan and updateDetail can
// look it up in the new list.
void ExtensionsPage::scanApplied()
{
    updateSummary();
    updateAccounts();
    updateInstalled();
    updateDetail();
}

void ExtensionsPage::updateSummary()
{
    m_subtitle->setText(subtitle());
    const bool listsServers = kinds(m_mode).contains(ExtensionKind::mcpServer);
    m_unread->setText(m_browser->unread().join(u'\n'));
    // Skills lists no MCP servers, so there the unread entries stay hidden even when the browser
    // has some.
    m_unread->setVisible(listsServers && !m_browser->unread().isEmpty());
    const QList<ExtensionItem> &items = m_browser->items();
    for (KindChip *chip : std::as_const(m_chips)) {
        const QVariant raw = chip->property("kind");
        const std::optional<ExtensionKind> kind = raw.isValid() ? std::optional(raw.value<ExtensionKind>()) : std::nullopt;
        // The count follows the chosen account but not the search text: typing a query leaves the
        // numbers on the chips unchanged.
        chip->setCount(ExtensionOverview::count(items, kinds(m_mode), kind, m_filter->scopeKey()));
        chip->setSelected(kind == m_filter->kind());
    }
    // The counts widen the chips: the row asks for its new width.
    m_chipRow->layout()->invalidate();
}

void ExtensionsPage::updateAccounts()
{
    // Read before clear(), which would lose it.
    const QVariant chosen = m_account->selection();
    // Holds until the function returns. Without it, clearing and refilling the list could emit
    // selectionChanged and overwrite the filter's scope key; blocked, the filter keeps its key
    // throughout.
    const QSignalBlocker blocker(m_account);
    m_account->clear();
    m_account->addItem(tr("All accounts"), QVariant());
    for (const ExtensionOverview::AccountOption &option :
         ExtensionOverview::accounts(m_browser->items(), kinds(m_mode), m_browser->scopes()))
        m_account->addItem(option.title, option.scopeKey);
    // A configuration no longer offered keeps filtering until another choice is made.
    if (!chosen.isNull() && m_account->findData(chosen) < 0)
        m_account->addItem(chosen.toString(), chosen);
    // The choice is certain to be in the list by now: as "All accounts", as an offered option, or
    // as the raw key added just above.
    m_account->setSelection(chosen);
}

// Loading wins over everything, then any row that passes the filter shows the grid, and only then
// comes the empty state. While a scan runs, leftover rows are therefore not shown.
void ExtensionsPage::updateInstalled()
{
    if (m_browser->isLoading()) {
        m_installed->setCurrentWidget(m_loading);
        return;
    }
    if (m_filter->rowCount() > 0) {
        m_installed->setCurrentWidget(m_grid);
        return;
    }
    // Asks the browser's unfiltered list: empty there means the scan found nothing, otherwise the
    // filter left nothing over. The two cases get different titles.
    const bool nothingAtAll = m_browser->items().isEmpty();
    // Deleting the old widget also takes it out of the slot's layout, so two empty states never
    // stand together. Both branches below set the pointer anew.
    delete m_empty;
    if (m_mode == Mode::all) {
        m_empty = new EmptyState(QStringLiteral("puzzlepiece.extension"),
                                 nothingAtAll ? tr("Nothing installed") : tr("No matching extensions"),
                                 tr("Extensions appear here as soon as they're in a client's configuration (skills, "
                                    "commands, agents, hooks, plugins, MCP servers)."));
    } else {
        m_empty = new EmptyState(QStringLiteral("sparkles.rectangle.stack"),
                                 nothingAtAll ? tr("Nothing installed") : tr("No matching extensions"),
                                 tr("Skills are folders with a SKILL.md in ~/.claude/skills. Create one here, or install "
                                    "a plugin that brings some."),
                                 tr("New Skill"), [this] { createSkill(); });
    }
    m_emptySlot->layout()->addWidget(m_empty);
    m_installed->setCurrentWidget(m_emptySlot);
}

// The filter changes first, because updateSummary marks the chip whose kind equals the filter's.
void ExtensionsPage::setKind(std::optional<ExtensionKind> kind)
{
    m_filter->setKind(kind);
    updateSummary();
}

void ExtensionsPage::setTab(Tab tab)
{
    if (m_tabs)
        m_tabs->setSelection(int(tab));
    // Without a library tab a request for it falls back to the installed area, and the filters
    // stay visible.
    const bool library = tab == Tab::library && m_library;
    m_content->setCurrentIndex(library ? 1 : 0);
    // The casts give the list one element type; search field and account list are different
    // classes from the plain chip row.
    for (QWidget *filter : {static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_account), m_chipRow})
        filter->setVisible(!library);
    if (library)
        m_library->refresh();
}

// nullopt clears the selection and thereby closes the pane.
void ExtensionsPage::select(const std::optional<QString> &id)
{
    m_selectedId = id;
    m_grid->setSelectedId(id);
    updateDetail();
}

// The pane shows the item with the selected id as the latest scan read it; it goes away
// while no item has that id and comes back when one does.
void ExtensionsPage::updateDetail()
{
    const std::optional<ExtensionItem> item = m_selectedId ? m_browser->model()->item(*m_selectedId) : std::nullopt;
    // An unchanged item keeps its pane, so a reload that brings nothing new disturbs neither the
    // keyboard focus nor the scroll position.
    if (m_detail && item && m_detail->item() == *item)
        return;
    // The pane of the same item read anew (after its switch) takes the keyboard from the old one
    // before that goes: on its switch when the old switch had it, else on its first control.
    const QPointer<ExtensionDetail> old = m_detail;
    // Noted before the new pane is built and the old one goes; afterwards the focus could no
    // longer tell which button had it.
    const QWidget *focused = QApplication::focusWidget();
    const bool hadKeyboard = old && focused && old->isAncestorOf(focused);
    const bool onSwitch = hadKeyboard && focused == old->switchButton();
    m_detail = nullptr;
    if (item)
        m_detail = newDetail(*item);
    if (m_detail && hadKeyboard) {
        // Given its parent and shown ahead of setPane, because a hidden widget can't take the
        // keyboard at once.
        m_detail->setParent(m_body);
        m_detail->show();
        QWidget *target = onSwitch && m_detail->switchButton() ? m_detail->switchButton()
                                                               : TabOrder::firstControl(m_detail);
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    }
    m_body->setPane(m_detail);
    delete old;
}

ExtensionDetail *ExtensionsPage::newDetail(const ExtensionItem &item)
{
    // Asked at the press of a switch, which may come long after the scan; the scopes handed over
    // beside it are those of the scan that produced the item.
    const auto current = [this] {
        return m_environment.manager ? ExtensionScopes::current(*m_environment.manager) : m_browser->scopes();
    };
    auto *detail = new ExtensionDetail(item, m_browser->scopes(), current, m_files);
    // The reload leads back to updateDetail, which builds a new pane if the switch changed the
    // item.
    connect(detail, &ExtensionDetail::changed, this, [this](const ExtensionActions::Outcome &outcome) {
        showToast(outcome);
        reload();
    });
    connect(detail, &ExtensionDetail::removeRequested, this, [this] {
        if (m_detail)
            confirmRemoval(m_detail->item());
    });
    connect(detail, &ExtensionDetail::closeRequested, this, [this] { select(std::nullopt); });
    return detail;
}

Toast *ExtensionsPage::toast() const
{
    return m_notices->toast();
}

void ExtensionsPage::showToast(const ExtensionActions::Outcome &outcome)
{
    m_notices->show(outcome.title, outcome.message, outcome.tone, [this] { m_notices->clear(); });
}

void ExtensionsPage::createSkill()
{
    const auto current = [this] {
        return (m_environment.manager ? ExtensionScopes::current(*m_environment.manager) : m_browser->scopes()).code;
    };
    // Starts from the scopes of the last scan, or reads them now if that holds no code scopes, as
    // before the first scan. The callback goes along so that the sheet can ask again later.
    m_sheet = new NewSkillSheet(m_browser->scopes().code.isEmpty() ? current() : m_browser->scopes().code, current, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_sheet, &NewSkillSheet::created, this, [this](const QString &folder) {
        showToast({tr("Skill created"), tr("Claude Code picks it up in new sessions: %1").arg(homeAsTilde(folder)),
                   KelvoTone::success});
        reload();
    });
    m_sheet->open();
}

// The handler holds its own copy of the item. The one passed in belongs to the pane, which a scan
// may replace while the question is still open; the answer still applies to the item it named.
void ExtensionsPage::confirmRemoval(const ExtensionItem &item)
{
    m_removal = KelvoAlert::ask({tr("Remove %1?").arg(item.name), ExtensionActions::removalNote(item), tr("Remove")},
                                this, [this, item] { remove(item); });
}

// Works out the scopes at the moment of removal rather than taking those of the scan, then
// continues in the callback once the future is finished.
void ExtensionsPage::remove(const ExtensionItem &item)
{
    const ExtensionScopes current =
        m_environment.manager ? ExtensionScopes::current(*m_environment.manager) : m_browser->scopes();
    whenFinished(this, ExtensionActions::remove(item, current), [this, item](QFuture<ExtensionActions::Removal> done) {
        try {
            // result() throws again whatever exception the removal ended with, which is why it
            // stands inside the try.
            if (done.result() == ExtensionActions::Removal::removed) {
                // Drops the id as well as the pane, so an item that later turns up with the same
                // id doesn't open it by itself.
                select(std::nullopt);
                showToast({tr("%1 removed").arg(item.name), std::nullopt, KelvoTone::success});
                reload();
                // The hub keeps its own connection states, which the reload doesn't touch; they
                // are asked for again so that the library's server card can follow.
                if (item.kind == ExtensionKind::mcpServer && m_environment.kelvo && m_environment.manager)
                    m_environment.kelvo->refreshStates(*m_environment.manager);
            } else {
                reload();  // it was gone already: show what the files hold now, without a success
            }
        } catch (...) {
            showToast({tr("Could not remove %1").arg(item.name), errorText(std::current_exception()),
                       KelvoTone::error});
            reload();  // a file the removal found broken lists nothing from now on
        }
        // Sent after success, after "already gone" and after failure alike. The reload has been
        // requested by then, but its scan need not have finished.
        emit removalFinished();
    });
}
