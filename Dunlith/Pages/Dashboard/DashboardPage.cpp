/*
 * Builds the page as one scrolling column and keeps it up to date. The dashboard store's signals
 * bring the layout and the error toasts, the usage hub's signals bring the token totals, and
 * refresh() brings the rest, run by a timer while the page is shown. A reading arrives in
 * showSnapshot(), which stores it in m_snapshot and hands it to the grid and the status line.
 * showUsage() changes just the totals in that same snapshot. The store and both hubs may be null,
 * so each path checks for them first.
 */
#include "Pages/Dashboard/DashboardPage.h"

#include "Dashboards/BentoGeometry.h"
#include "Dashboards/DashboardStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Dashboard/BentoGrid.h"
#include "Pages/Dashboard/LayoutMenu.h"
#include "Pages/Dashboard/RenameLayoutDialog.h"
#include "Pages/Dashboard/WidgetLibrary.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/RelativeTimeLabel.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Shell/Model/AppDestination.h"
#include "Usage/UsageHub.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

DashboardPage::DashboardPage(const AppEnvironment &environment, QWidget *parent)
    : DashboardPage(environment, Options(), parent)
{
}

DashboardPage::DashboardPage(const AppEnvironment &environment, Options options, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_options(std::move(options))
    , m_scroll(new QScrollArea(this))
{
    // Only the interval is set here; showEvent() starts the timer and hideEvent() stops it.
    m_timer.setInterval(m_options.interval);
    connect(&m_timer, &QTimer::timeout, this, &DashboardPage::refresh);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    ScrollFocus::attach(m_scroll, title(AppDestination::dashboard));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    m_scroll->setWidget(content);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches this property on for the widget it is given.
    content->setAutoFillBackground(false);

    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(24);
    m_column->addWidget(makeHeader());
    // Stays empty, between header and grid, until showSaveError() or showReadError() puts a toast
    // in it.
    m_toastSlot = new QVBoxLayout;
    m_column->addLayout(m_toastSlot);
    m_grid = new BentoGrid(m_environment);
    // Until the memory has been read, unless a snapshot of the last visit is kept.
    m_snapshot.memoryReading = true;
    // Given before the layout, so that the cells which showLayout() makes below start out in the
    // reading state.
    m_grid->setSnapshot(m_snapshot);
    m_column->addWidget(m_grid);
    m_addWidget = new KelvoButton(tr("Add widget"), KelvoButtonKind::Secondary);
    m_addWidget->setSymbol(u"plus"_symbol);
    m_addWidget->setVisible(false);
    connect(m_addWidget, &KelvoButton::clicked, this, &DashboardPage::openWidgetLibrary);
    m_column->addWidget(m_addWidget, 0, Qt::AlignLeft);
    // Takes up the spare height, so a short grid stays at the top of the page.
    m_column->addStretch(1);

    // The usage widgets follow the usage hub as soon as it publishes, not at the next pass.
    if (UsageHub *usage = m_environment.usage) {
        connect(usage, &UsageHub::bucketsChanged, this, &DashboardPage::showUsage);
        connect(usage, &UsageHub::loadedChanged, this, &DashboardPage::showUsage);
    }
    if (DashboardStore *store = m_environment.dashboards) {
        connect(store, &DashboardStore::layoutsChanged, this, &DashboardPage::showLayout);
        connect(store, &DashboardStore::activeIDChanged, this, &DashboardPage::showLayout);
        connect(store, &DashboardStore::saveErrorChanged, this, &DashboardPage::showSaveError);
        connect(store, &DashboardStore::readErrorChanged, this, &DashboardPage::showReadError);
    }
    // Unlike the timer, this also starts a pass while the page is hidden.
    if (m_environment.kelvo)
        connect(m_environment.kelvo, &KelvoHub::storeChanged, this, &DashboardPage::refresh);
    // The signals above report later changes only; what the store and the hub hold already is
    // shown by these calls. They come last because they use the header, the toast slot and the
    // grid.
    showLayout();
    showStatus();
    showReadError();
    showSaveError();
}

QString DashboardPage::greeting(const QDateTime &at, const QTimeZone &zone)
{
    // The hour is taken after conversion to the zone: 22:30 UTC is 00:30 at UTC+2, so hour 0 and
    // an evening greeting. Minutes don't count, so 11:59 is still morning.
    const int hour = at.toTimeZone(zone).time().hour();
    if (hour >= 5 && hour <= 11)
        return tr("Good morning.");
    if (hour >= 12 && hour <= 17)
        return tr("Good afternoon.");
    // Covers 18 to 23 as well as 0 to 4.
    return tr("Good evening.");
}

int DashboardPage::columnsFor(int pageWidth)
{
    // Takes off the column's margins on both sides: a page 1,064 wide leaves 1,064 - 2 × 32 =
    // 1,000 for the grid.
    return BentoGeometry::columnsFor(pageWidth - 2 * padding);
}

QWidget *DashboardPage::makeHeader()
{
    // The greeting leads and the layout controls trail; on a narrow page the controls wrap
    // below the greeting, and the memory status below the welcome line.
    auto *header = new QWidget;
    auto *row = new FlowLayout(12, header);

    auto *titles = new QWidget(header);
    auto *left = new QVBoxLayout(titles);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    m_greeting = new KelvoLabel(greeting(m_options.clock(), m_options.zone), KelvoFont::display(),
                                KelvoColor::textPrimary());
    left->addWidget(m_greeting);
    auto *statusLine = new QWidget(titles);
    auto *statusRow = new FlowLayout(12, statusLine);
    statusRow->addWidget(new KelvoLabel(tr("Your workspace is ready."), KelvoFont::body(),
                                        KelvoColor::textSecondary()));
    // A fixed place with a layout of its own, so that showStatus() can replace the indicator
    // without touching the rest of the line.
    m_statusSlot = new QWidget(statusLine);
    auto *slot = new QHBoxLayout(m_statusSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(m_statusSlot);
    left->addWidget(statusLine);
    row->addWidget(titles);

    m_layoutButton = new KelvoButton(QString(), KelvoButtonKind::Ghost);
    m_layoutButton->setSymbol(u"rectangle.3.group"_symbol);
    m_layoutButton->setToolTip(tr("Dashboard layouts"));
    connect(m_layoutButton, &KelvoButton::clicked, this, [this] {
        if (!m_environment.dashboards)
            return;
        // Made anew for each opening and deleted on closing. popup() doesn't block, so the menu
        // can't live on the stack.
        auto *menu = new LayoutMenu(m_environment.dashboards, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        connect(menu, &LayoutMenu::renameRequested, this, &DashboardPage::openRenameDialog);
        menu->popup(m_layoutButton->mapToGlobal(QPoint(0, m_layoutButton->height())));
    });
    m_customize = new KelvoButton(tr("Customize"), KelvoButtonKind::Secondary);
    connect(m_customize, &KelvoButton::clicked, this, [this] { setCustomizing(!m_customizing); });
    auto *controls = new QWidget(header);
    auto *controlRow = new QHBoxLayout(controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    controlRow->addWidget(m_layoutButton, 0, Qt::AlignBottom);
    controlRow->addWidget(m_customize, 0, Qt::AlignBottom);
    row->addWidget(controls);
    row->setAlignment(controls, Qt::AlignRight | Qt::AlignBottom);
    return header;
}

void DashboardPage::setCustomizing(bool customizing)
{
    // The button's text and kind, the add button and the grid change together below, so
    // m_customizing holds for all of them and an equal value needs no work.
    if (customizing == m_customizing)
        return;
    m_customizing = customizing;
    m_customize->setText(customizing ? tr("Done") : tr("Customize"));
    m_customize->setKind(customizing ? KelvoButtonKind::Primary : KelvoButtonKind::Secondary);
    m_addWidget->setVisible(customizing);
    m_grid->setCustomizing(customizing);
}

void DashboardPage::openWidgetLibrary()
{
    // m_library is a QPointer and turns null once the closed dialog is deleted, so a second
    // request while it is open does nothing. openRenameDialog() works the same way.
    if (!m_environment.dashboards || m_library)
        return;
    m_library = new WidgetLibrary(m_environment.dashboards, this);
    m_library->setAttribute(Qt::WA_DeleteOnClose);
    m_library->open();
}

void DashboardPage::openRenameDialog()
{
    if (!m_environment.dashboards || m_rename)
        return;
    const DashboardLayout &active = m_environment.dashboards->active();
    m_rename = new RenameLayoutDialog(m_environment.dashboards, active.id, active.name, this);
    m_rename->setAttribute(Qt::WA_DeleteOnClose);
    m_rename->open();
}

void DashboardPage::showLayout()
{
    if (!m_environment.dashboards)
        return;
    const DashboardLayout &active = m_environment.dashboards->active();
    m_layoutButton->setText(active.name);
    // The grid copies the layout, so it doesn't depend on the store's reference after this call.
    m_grid->setDashboardLayout(active);
}

void DashboardPage::showStatus()
{
    QString text;
    KelvoTone tone = KelvoTone::neutral;
    bool live = false;
    // The hub's state is asked before the snapshot: a memory that is opening or failed to open
    // could otherwise pass for an empty one, as its snapshot may have no last update.
    if (m_environment.kelvo && m_environment.kelvo->isOpening()) {
        text = tr("Opening the memory…");
    } else if (m_environment.kelvo && m_environment.kelvo->openError()) {
        text = tr("Memory unavailable");
        tone = KelvoTone::error;
    } else if (m_snapshot.memoryReading) {
        text = tr("Reading the memory…");
    } else if (!m_snapshot.lastMemoryUpdate) {
        text = tr("Memory empty");
    } else {
        text = tr("Memory up to date · last change %1").arg(KelvoFormat::relative(*m_snapshot.lastMemoryUpdate));
        tone = KelvoTone::success;
        live = true;
    }
    // The live flag needs no comparison, because it is set only together with the success tone,
    // which no other case uses. An unchanged indicator is left in place.
    if (m_status && m_status->text() == text && m_status->tone() == tone)
        return;
    delete m_status;
    m_status = new StatusIndicator(text, tone, {.live = live});
    m_statusSlot->layout()->addWidget(m_status);
}

void DashboardPage::showSaveError()
{
    const std::optional<QString> error =
        m_environment.dashboards ? m_environment.dashboards->saveError() : std::nullopt;
    // An error the user has closed stays closed while the store reports the same text; a different
    // text is shown.
    const bool shown = error && error != m_dismissedError;
    // Once the store has no error the dismissal is forgotten, so the same text is shown again if
    // it comes back later.
    if (!error)
        m_dismissedError.reset();
    delete m_toast;
    m_toast = nullptr;
    if (!shown)
        return;
    m_toast = new Toast(tr("The dashboard layouts couldn't be saved"), *error, KelvoTone::error, [this, error] {
        m_dismissedError = error;
        // Later: this runs inside the toast's own close button.
        m_toast->hide();
        m_toast->deleteLater();
        // Cleared at once, so that the next showSaveError() doesn't delete a toast that is already
        // waiting for its deletion.
        m_toast = nullptr;
    });
    m_toastSlot->addWidget(m_toast);
}

void DashboardPage::showReadError()
{
    DashboardStore *store = m_environment.dashboards;
    delete m_readToast;
    m_readToast = nullptr;
    if (!store || !store->readError())
        return;
    QString reason = *store->readError();
    // The sentence below adds its own full stop: "Access denied." becomes "Access denied", which
    // avoids two in a row.
    if (reason.endsWith(u'.'))
        reason.chop(1);
    m_readToast = new Toast(tr("Couldn't read layouts.json"),
                            tr("%1. The Default layout is shown meanwhile; the file is kept aside, so nothing "
                               "it holds is lost.")
                                .arg(reason),
                            KelvoTone::warning, [this, store] {
                                // Later: this runs inside the toast's own close button.
                                m_readToast->hide();
                                m_readToast->deleteLater();
                                // Must be null before the store is told: if that call signals
                                // readErrorChanged, showReadError() runs right here and would
                                // delete the toast whose button is still being handled.
                                m_readToast = nullptr;
                                store->dismissReadError();
                            });
    // Goes above a save error, which showSaveError() adds at the end.
    m_toastSlot->insertWidget(0, m_readToast);
}

void DashboardPage::refresh()
{
    // Written at each pass, so a page left open moves on from morning to afternoon.
    m_greeting->setText(greeting(m_options.clock(), m_options.zone));
    UsageHub *usage = m_environment.usage;
    // Not awaited: a refresh already running makes this do nothing.
    if (usage && !usage->loaded())
        usage->refreshIfNeeded();
    KelvoHub *hub = m_environment.kelvo;
    // With no memory to read, the pass ends within this call: a snapshot loaded without a store is
    // shown and refreshed() is emitted at once.
    if (!hub || !hub->store()) {
        showSnapshot(DashboardSnapshot::load(nullptr), Reading::read);
        return;
    }
    // Counted before the snapshot is read, so that a pass ends with both.
    hub->refreshCounts();
    // The answer may come after refresh() has returned, so what follows a reading belongs in
    // showSnapshot().
    hub->readings()->read<DashboardSnapshot>(
        this, {.read = m_options.readSnapshot},
        [this](const DashboardSnapshot &snapshot, Reading reading) { showSnapshot(snapshot, reading); });
}

void DashboardPage::showSnapshot(DashboardSnapshot snapshot, Reading reading)
{
    UsageHub *usage = m_environment.usage;
    // The totals come from the usage hub, not from the memory's reading. They are filled in before
    // the comparison below, or a reading without them would differ from m_snapshot and be taken
    // for a change.
    if (usage && usage->loaded())
        snapshot.tokenUsage7d = DashboardSnapshot::lastDays(7, usage->buckets(), m_options.clock(), m_options.zone);
    if (!m_shown || snapshot != m_snapshot) {
        m_shown = true;
        m_snapshot = std::move(snapshot);
        m_grid->setSnapshot(m_snapshot);
    }
    // The snapshot may be the same as before while time has passed: every "ago" is written
    // again at each pass.
    RelativeTimeLabel::refreshAll(m_grid, m_options.clock());
    // Runs even for an equal snapshot, as the hub's state or the age of the last change may be
    // different by now.
    showStatus();
    // A kept snapshot fills the page but doesn't end the pass: it is not counted and refreshed()
    // is not emitted.
    if (reading == Reading::kept)
        return;
    ++m_passes;
    emit refreshed();
}

void DashboardPage::showUsage()
{
    UsageHub *usage = m_environment.usage;
    // Buckets published before the hub counts as loaded are passed over; loadedChanged brings
    // control here again.
    if (!usage || !usage->loaded())
        return;
    const UsageTotals totals = DashboardSnapshot::lastDays(7, usage->buckets(), m_options.clock(), m_options.zone);
    if (m_snapshot.tokenUsage7d == totals)
        return;
    // Changes this one figure in the current snapshot, so the grid gets new totals without another
    // reading of the memory.
    m_snapshot.tokenUsage7d = totals;
    m_grid->setSnapshot(m_snapshot);
}

void DashboardPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A further show event with no hide in between would otherwise cause an extra pass and start
    // the interval afresh.
    if (m_timer.isActive())
        return;
    // The timer's first timeout comes only after a full interval, ten seconds by default, so the
    // first pass is run directly.
    refresh();
    m_timer.start();
}

void DashboardPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Stops further timed passes; a reading already under way is not cancelled here and may still
    // arrive.
    m_timer.stop();
}

void DashboardPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Reckoned from the page's width, not the grid's. The grid ignores an unchanged count, so its
    // cells slide only when the count really changes, while plain width changes reach it through
    // its own resize event.
    m_grid->setColumns(columnsFor(width()));
}
