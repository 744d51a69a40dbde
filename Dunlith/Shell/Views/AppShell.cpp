#include "Shell/Views/AppShell.h"

#include "Shell/Views/AppSidebar.h"
#include "Shell/Views/AppTopbar.h"
#include "Shell/Views/CommandPalette.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Components/TabOrder.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Components/ToastBand.h"
#include "Shell/Model/PageRegistry.h"
#include "Shell/Model/ShellModel.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <utility>

AppShell::AppShell(const AppEnvironment &environment, PaletteCommands::ContextBuilder buildContext,
                   QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_sidebar(new AppSidebar(environment, this))
    , m_topbar(new AppTopbar(environment))
    , m_column(new QVBoxLayout)
    , m_buildContext(buildContext ? std::move(buildContext) : &PaletteCommands::contextFromStore)
{
    KelvoPainting::followAppearance(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_topbar);
    layout->addLayout(m_column, 1);

    // The shell's notices take a band under the page, beside the sidebar.
    m_notices = new ToastBand(this, [this](int band) { m_column->setContentsMargins(0, 0, 0, band); });
    connect(m_environment.shell, &ShellModel::destinationChanged, this, &AppShell::showDestination);
    connect(m_environment.shell, &ShellModel::paletteOpenChanged, this, &AppShell::showPalette);
    connect(m_environment.shell, &ShellModel::noticeShown, this, &AppShell::showNotice);
    // A page that changes its own view (a project opened from its list) may take away the
    // control that had the keyboard: it goes to the page's first control.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!now && old && m_page && m_page->isAncestorOf(old))
            landFocus(Landing::ifLost);
    });
    showDestination();
    showPalette(m_environment.shell->isPaletteOpen());
}

AppShell::~AppShell()
{
    // The pages go after this object's members: their last focus changes are not watched.
    disconnect(m_focusWatch);
}

void AppShell::showPalette(bool open)
{
    if (!open) {
        // Later: the palette may be the one closing itself.
        if (m_palette) {
            const bool backToWhereItWas = !m_paletteRan && m_focusBeforePalette && m_focusBeforePalette->isVisible()
                && m_focusBeforePalette->isEnabled();
            // Before the palette hides, or Qt hands the focus on to whatever follows it.
            if (backToWhereItWas)
                m_focusBeforePalette->setFocus(Qt::PopupFocusReason);
            else
                landFocus(Landing::always);
            m_palette->hide();
            m_palette->deleteLater();
            // Gone for the shell at once: opened again before it is deleted, a new one shows.
            m_palette = nullptr;
        }
        return;
    }
    if (m_palette)
        return;
    QWidget *focused = QApplication::focusWidget();
    m_focusBeforePalette = focused && isAncestorOf(focused) ? focused : nullptr;
    m_paletteRan = false;
    m_palette = new CommandPalette(m_environment, m_buildContext, this);
    connect(m_palette, &CommandPalette::commandChosen, this, [this] { m_paletteRan = true; });
    m_palette->setGeometry(rect());
    m_palette->show();
    m_palette->raise();
}

void AppShell::showNotice(const ShellNotification &notice)
{
    const std::optional<QString> message = notice.message.isEmpty() ? std::nullopt : std::optional(notice.message);
    m_notices->show(notice.title, message, notice.tone, [this] { m_notices->clear(); });
    // Under the palette, should one be open.
    if (m_palette)
        m_palette->raise();
}

void AppShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_palette)
        m_palette->setGeometry(rect());
}

void AppShell::showDestination()
{
    QWidget *page = pageFor(m_environment.shell->destination());
    if (page == m_page)
        return;
    if (m_page)
        putAway(m_page);
    const bool firstPage = !m_page;
    m_page = page;
    m_column->addWidget(page, 1);
    // A notice speaks of the page it was shown on.
    m_notices->clear();

    if (isVisible()) {
        auto *fade = new QGraphicsOpacityEffect(page);
        fade->setOpacity(0);
        page->setGraphicsEffect(fade);
        auto *animation = new QPropertyAnimation(fade, "opacity", page);
        animation->setDuration(150);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setEndValue(1.0);
        // Pages draw without the effect once they are in.
        connect(animation, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    page->show();
    if (!firstPage)
        landFocus(Landing::unlessOnItsSidebarRow);
}

void AppShell::landFocus(Landing landing)
{
    const bool pending = m_landing != Landing::none;
    m_landing = std::max(m_landing, landing);
    if (!pending)
        QMetaObject::invokeMethod(this, &AppShell::focusPage, Qt::QueuedConnection);
}

void AppShell::focusPage()
{
    const Landing landing = std::exchange(m_landing, Landing::none);
    // Lost only as the window went to the background: the window keeps it for its return.
    if (landing == Landing::ifLost && (QApplication::focusWidget() || !isActiveWindow()))
        return;
    // The row of the page in the sidebar holds the keyboard when the user chose the page there.
    QWidget *row = m_sidebar->item(m_environment.shell->destination());
    if (!m_page || (landing == Landing::unlessOnItsSidebarRow && row && QApplication::focusWidget() == row))
        return;
    // A page without a control yet (still loading) leaves the keyboard on its row in the sidebar.
    QWidget *first = TabOrder::firstControl(m_page);
    if (!first)
        first = row;
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

// The kept page of the destination, or a new one.
QWidget *AppShell::pageFor(AppDestination destination)
{
    if (QWidget *kept = m_kept.value(destination))
        return kept;
    QWidget *page = m_environment.pages ? m_environment.pages->make(destination, m_environment, this) : nullptr;
    if (!page) {
        auto *empty = new KelvoLabel(title(destination), KelvoFont::h2(), KelvoColor::textTertiary(), this);
        empty->setAlignment(Qt::AlignCenter);
        empty->setObjectName(QStringLiteral("emptyPage"));
        page = empty;
    } else if (m_environment.pages->lifetime(destination) == PageLifetime::wholeRun) {
        m_kept.insert(destination, page);
    }
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return page;
}

// The page that was shown: hidden when it is kept, deleted otherwise.
void AppShell::putAway(QWidget *page)
{
    m_column->removeWidget(page);
    page->setGraphicsEffect(nullptr);
    page->hide();
    const bool kept = std::any_of(m_kept.cbegin(), m_kept.cend(), [page](const QPointer<QWidget> &keptPage) {
        return keptPage == page;
    });
    if (!kept)
        page->deleteLater();
}

void AppShell::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KelvoColor::background().color());
}

Toast *AppShell::notice() const
{
    return m_notices->toast();
}
