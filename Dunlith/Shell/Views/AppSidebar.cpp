/*
 * Builds the navigation column from three stacked parts: a header, a scroll area of page rows and
 * a footer with the memory status and settings. The rows live as long as the sidebar and are only
 * updated in refreshRows(), while header and footer are deleted and made anew. A click on a row or
 * on the collapse button changes nothing here directly: it goes to the shell model, whose signals
 * come back to refreshRows() or, for collapsing, to refreshLayout() and then animateWidth(). The
 * collapsed state is read from the model whenever it is needed, so no copy of it can fall behind.
 */
#include "Shell/Views/AppSidebar.h"

#include "Shell/Model/AppActions.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "MemoryHub/KelvoHub.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "Accounts/ProfileManager.h"
#include "Shell/Model/ShellModel.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Components/TabOrder.h"
#include "Shell/Views/AppCommands.h"
#include "Shell/Views/SidebarStatusRow.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>

namespace {

// A 1-high line in the secondary border colour.
class Line : public QWidget
{
public:
    explicit Line(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        KelvoPainting::followAppearance(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), KelvoColor::borderSecondary().color());
    }
};

// Puts margins around a single widget. The layout makes the box the parent of child, so callers
// may pass a child without a parent; hiding the box takes the margins away with it, which
// refreshLayout() relies on for the caption and its line.
QWidget *wrapped(QWidget *child, QMargins margins, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->addWidget(child);
    return box;
}

QLabel *logo(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QApplication::windowIcon().pixmap(26, 26));
    label->setFixedSize(26, 26);
    label->setAccessibleName(QString());
    return label;
}

} // namespace

AppSidebar::AppSidebar(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_layout(new QVBoxLayout(this))
    , m_width(new QVariantAnimation(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFixedWidth(m_environment.shell->isSidebarCollapsed() ? collapsedWidth : expandedWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    KelvoPainting::followAppearance(this);

    m_width->setDuration(220);
    m_width->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_width, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setFixedWidth(value.toInt()); });

    // Sections in a scroll area without scroll bars.
    auto *sections = new QWidget;
    auto *list = new QVBoxLayout(sections);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(2);
    const bool collapsed = m_environment.shell->isSidebarCollapsed();
    const auto addRow = [&](AppDestination destination) {
        auto *row = new SidebarItem(title(destination), systemImage(destination), {.collapsed = collapsed},
                                    [this, destination] { m_environment.shell->go(destination); },
                                    sections);
        m_items.insert(destination, row);
        list->addWidget(row);
    };
    for (AppDestination destination : workspaceDestinations())
        addRow(destination);
    auto *caption = new KelvoLabel(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Management")),
                                   KelvoFont::metadata(), KelvoColor::textTertiary());
    caption->setUppercase(true, 0.4);
    // Both the caption and the line sit in the list; refreshLayout() shows one of them, the
    // caption when expanded and the line when collapsed. The hidden one takes no room.
    m_caption = wrapped(caption, {16, 16, 16, 4}, sections);
    m_captionLine = wrapped(new Line(nullptr), {16, 12, 16, 12}, sections);
    list->addWidget(m_caption);
    list->addWidget(m_captionLine);
    for (AppDestination destination : managementDestinations())
        addRow(destination);
    list->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidget(sections);
    // After setWidget(), which turns the background filling of its widget on. With this and the
    // viewport's filling off, the colour drawn in paintEvent() shows behind the rows.
    sections->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Tab goes to the rows themselves; the area around them takes no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);

    m_layout->addWidget(scroll, 1);

    connect(m_environment.shell, &ShellModel::destinationChanged, this, &AppSidebar::refreshRows);
    // The contents change form first, then the width moves: rows, header and footer already have
    // their new shape while the column slides.
    connect(m_environment.shell, &ShellModel::sidebarCollapsedChanged, this, [this] {
        refreshLayout();
        animateWidth();
    });
    if (m_environment.manager)
        connect(m_environment.manager, &ProfileManager::runningChanged, this, &AppSidebar::refreshRows);
    if (m_environment.kelvo)
        for (auto signal : {&KelvoHub::countsChanged, &KelvoHub::storeChanged})
            connect(m_environment.kelvo, signal, this, &AppSidebar::rebuildFooter);
    refreshLayout();
}

// The checks go by rank: an open error hides the counts, and zero projects reads as empty whatever
// the number of memories. Otherwise 9999 memories are written in full, while 10000 goes through
// the compact form.
QString AppSidebar::memoryText(const std::optional<QString> &openError, const KelvoStore::Counts &counts)
{
    if (openError)
        return tr("Memory unavailable");
    if (counts.projects == 0)
        return tr("Memory empty — run /setup");
    // The line has room for five figures: from ten thousand memories on, their count takes
    // the short compact form ("10K"), so the line stays whole.
    const QString memories = counts.nodes < 10000 ? KelvoFormat::integer(counts.nodes) : KelvoFormat::compact(counts.nodes);
    return KelvoFormat::counted(counts.projects, tr("%1 project"), tr("%1 projects")) + QStringLiteral(" · ")
           + (KelvoFormat::takesSingular(counts.nodes) ? tr("%1 memory") : tr("%1 memories")).arg(memories);
}

// Without a hub, the QString() passed as openError makes an optional that holds a value, so the
// answer is the unavailable text and the default counts are not read.
QString AppSidebar::memoryText() const
{
    // Without a memory hub there is no memory to count.
    if (!m_environment.kelvo)
        return memoryText(QString(), {});
    // Asked before the error, so a store being opened reads as opening even if openError() holds a
    // value.
    if (m_environment.kelvo->isOpening())
        return tr("Opening the memory…");
    return memoryText(m_environment.kelvo->openError(), m_environment.kelvo->counts());
}

void AppSidebar::toggle()
{
    m_environment.shell->setSidebarCollapsed(!m_environment.shell->isSidebarCollapsed());
}

void AppSidebar::animateWidth()
{
    // A run under way is cut short and the new one starts from the width reached: collapsed again
    // at 150, the column goes from 150 to 60 and does not jump to 232 first.
    m_width->stop();
    const int target = m_environment.shell->isSidebarCollapsed() ? collapsedWidth : expandedWidth;
    if (!isVisible()) {
        setFixedWidth(target);
        return;
    }
    m_width->setStartValue(width());
    m_width->setEndValue(target);
    m_width->start();
}

void AppSidebar::refreshRows()
{
    const bool collapsed = m_environment.shell->isSidebarCollapsed();
    const qsizetype running = m_environment.manager ? m_environment.manager->running().size() : 0;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        SidebarItem *row = it.value();
        row->setActive(it.key() == m_environment.shell->destination());
        row->setCollapsed(collapsed);
        // Only the accounts row gets a running count: 2 running gives "2", none gives no text at
        // all rather than "0". Without a profile manager the count stays 0.
        if (it.key() == AppDestination::aiAccounts)
            row->setTrailing(running > 0 ? std::optional<QString>(QString::number(running)) : std::nullopt);
    }
}

// The order matters at its end: rebuildFooter() sets the tab order of the whole column, so the new
// header has to be in place by then.
void AppSidebar::refreshLayout()
{
    const bool collapsed = m_environment.shell->isSidebarCollapsed();
    m_caption->setVisible(!collapsed);
    m_captionLine->setVisible(collapsed);
    refreshRows();
    rebuildHeader();
    rebuildFooter();
}

void AppSidebar::rebuildHeader()
{
    const bool collapsed = m_environment.shell->isSidebarCollapsed();
    // Space on the collapse button makes it anew: the keyboard stays on it.
    const bool keyboardOn = m_header && m_header->isAncestorOf(QApplication::focusWidget());
    // Deleting the old header also takes it out of the layout, so the new one can go in at index
    // 0, above the rows. The focus is asked for before this, since it is lost with the button.
    delete m_header;
    m_header = new QWidget(this);
    auto *button = new IconButton(u"sidebar.left"_symbol,
                                  InterfaceLanguage::localized(
                                      collapsed ? QT_TRANSLATE_NOOP("Kelvo", "Expand sidebar (Ctrl+Alt+S)")
                                                : QT_TRANSLATE_NOOP("Kelvo", "Collapse sidebar (Ctrl+Alt+S)")),
                                  {.size = KelvoControlSize::Small}, m_header);
    button->setObjectName(QStringLiteral("sidebarToggle"));
    connect(button, &IconButton::clicked, this, &AppSidebar::toggle);
    if (collapsed) {
        auto *layout = new QVBoxLayout(m_header);
        layout->setContentsMargins(0, 30, 0, 16);
        layout->setSpacing(8);
        layout->addWidget(logo(m_header), 0, Qt::AlignHCenter);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    } else {
        auto *layout = new QHBoxLayout(m_header);
        layout->setContentsMargins(16, 30, 16, 16);
        layout->setSpacing(8);
        layout->addWidget(logo(m_header));
        layout->addWidget(new KelvoLabel(QStringLiteral("Kelvo AI"), KelvoFont::h3(),
                                         KelvoColor::textPrimary(), m_header));
        layout->addStretch(1);
        layout->addWidget(button);
    }
    m_layout->insertWidget(0, m_header);
    if (keyboardOn) {
        // A new child of a shown widget stays hidden until the layout shows it later, and a hidden
        // button would not get the keyboard now.
        m_header->show();
        button->setFocus(Qt::TabFocusReason);
    }
}

// Also runs by itself when the hub's counts or store change: the memory row is not updated but
// made again with the whole footer.
void AppSidebar::rebuildFooter()
{
    const bool collapsed = m_environment.shell->isSidebarCollapsed();
    delete m_footer;
    m_footer = new QWidget(this);
    auto *layout = new QVBoxLayout(m_footer);
    layout->setContentsMargins(8, 0, 8, 12);
    layout->setSpacing(2);
    layout->addWidget(new Line(m_footer));
    // The layout adds its own spacing of 2 once between the line and the memory row, so 6 + 2
    // leaves a gap of 8.
    layout->addSpacing(8 - 2);

    // Follows the order of memoryText(): while the hub is opening, the row stays neutral even if
    // an open error is set. Without a hub it takes the error tone.
    const bool unavailable = !m_environment.kelvo || (m_environment.kelvo->openError() && !m_environment.kelvo->isOpening());
    auto *memory = new SidebarStatusRow(systemImage(AppDestination::memory),
                                        unavailable ? KelvoTone::error : KelvoTone::neutral,
                                        memoryText(), tr("Kelvo Core memory — details in MCP Servers."),
                                        collapsed, m_footer);
    memory->setObjectName(QStringLiteral("memoryStatus"));
    layout->addWidget(memory);

    auto *settings = new QWidget(m_footer);
    auto *row = new QHBoxLayout(settings);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    auto *gear = new IconButton(u"gearshape"_symbol, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Settings (Ctrl+,)")),
                                {.size = KelvoControlSize::Small}, settings);
    gear->setObjectName(QStringLiteral("settingsButton"));
    gear->setAccessibleName(tr("Settings"));
    // The one Settings command, so the menu, Ctrl+, and the palette open the window alike.
    connect(gear, &IconButton::clicked, this, [this] {
        if (m_environment.commands)
            m_environment.commands->settings()->trigger();
    });
    if (collapsed) {
        row->addWidget(gear, 0, Qt::AlignHCenter);
    } else {
        row->addWidget(gear);
        row->addWidget(new KelvoLabel(tr("Settings"), KelvoFont::bodySmall(), KelvoColor::textSecondary(), settings));
        row->addStretch(1);
        // A run that was given no version (a test's) shows none rather than a lone "v".
        if (const QString number = QCoreApplication::applicationVersion(); !number.isEmpty()) {
            auto *version = new KelvoLabel(QStringLiteral("v") + number, KelvoFont::caption(),
                                           KelvoColor::textTertiary(), settings);
            version->setObjectName(QStringLiteral("version"));
            row->addWidget(version);
        }
    }
    layout->addWidget(settings);
    m_layout->addWidget(m_footer);
    // Header and footer are made anew after the rows: Tab goes down the sidebar as it reads.
    TabOrder::followLayout(this);
}

void AppSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KelvoColor::sidebar().color());
    // Drawn over the background as the column's right edge: at a width of 232 it fills x = 231.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), KelvoColor::borderSecondary().color());
}
