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
    // A crumb pressed goes with the place it left: the page the user went back to takes the
    // keyboard, unless it has put it somewhere itself (the card the user came from).
    connect(m_topbar, &AppTopbar::locationTookKeyboard, this, [this] {
        m_handedTo = nullptr;
        landFocus(Landing::ifLost);
    });
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &AppShell::followFocus);
    qApp->installEventFilter(this);
    showDestination();
    showPalette(m_environment.shell->isPaletteOpen());
}

AppShell::~AppShell()
{
    // The pages go after this object's members: their last focus changes are not watched.
    disconnect(m_focusWatch);
    qApp->removeEventFilter(this);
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
    // A change of page closes the palette, whatever made it (a shortcut, a page's own link):
    // the keyboard goes to the new page.
    if (m_palette) {
        m_paletteRan = true;
        m_environment.shell->setPaletteOpen(false);
    }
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
    if (pending)
        return;
    m_focusAtLandingAsked = window()->focusWidget();
    QMetaObject::invokeMethod(this, &AppShell::focusPage, Qt::QueuedConnection);
}

bool AppShell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType())
        keepHidingFocus(static_cast<QWidget *>(watched));
    // The window coming back (a dialog that closed as the page changed its view) before the
    // page's first control took the keyboard: right after this event Qt gives the keyboard to
    // the window's control, or to the window's first control when that one is hidden. The
    // page's first control becomes the window's control now, so that Qt gives it to that one.
    if (event->type() == QEvent::WindowActivate && watched == window() && m_landing == Landing::ifLost) {
        const QWidget *held = window()->focusWidget();
        if (!held || !held->isVisible())
            focusPage();
    }
    return QWidget::eventFilter(watched, event);
}

// A page that changes its own view (a project opened from its card, an account from the list,
// the list again for the page's shortcut) hides the control that had the keyboard. Qt hands it
// to the next control of the window's chain, mostly the sidebar's first button, which a screen
// reader announces on the way (taking the keyboard away, Qt announces the control that loses
// it); a window coming back (a dialog closed) to a control that hid meanwhile gives it to its
// first control. So the keyboard of a control of the page or of the palette that hides stays
// where it is a moment, and the page's first control takes it once the page is through with its
// change, as after a change of page; in a window in the background, that control is the one the
// window gives it to when it comes back.
void AppShell::keepHidingFocus(QWidget *hiding)
{
    const auto holds = [hiding](const QWidget *focus) {
        return focus && (hiding == focus || hiding->isAncestorOf(focus));
    };
    if (!holds(window()->focusWidget()))
        return;
    const bool inPage = m_page && (hiding == m_page || m_page->isAncestorOf(hiding));
    const bool inPalette = m_palette && (hiding == m_palette || m_palette->isAncestorOf(hiding));
    if (!inPage && !inPalette)
        return;
    // Qt looks for the next control through focusNextPrevChild() right after this, from the
    // control that hides up to the window: this one answers it.
    m_keepingFocus = holds(QApplication::focusWidget());
    m_handedTo = nullptr;
    if (inPage)
        landFocus(Landing::ifLost);
}

bool AppShell::focusNextPrevChild(bool next)
{
    if (std::exchange(m_keepingFocus, false))
        return true;
    return QWidget::focusNextPrevChild(next);
}

// What Qt does with the keyboard of the page otherwise: a control deleted with it hands it to
// nothing, and a window coming back to a control deleted meanwhile gives it to its first control.
void AppShell::followFocus(QWidget *old, QWidget *now)
{
    if (!m_page)
        return;
    const bool fromPage = old && m_page->isAncestorOf(old);
    const bool toPage = now && m_page->isAncestorOf(now);
    if (fromPage && !now) {
        m_handedTo = nullptr;
        landFocus(Landing::ifLost);
    } else if (now && isAncestorOf(now) && !toPage && !(old && isAncestorOf(old)) && m_pageFocus
               && (!*m_pageFocus || !(*m_pageFocus)->isVisible())) {
        m_handedTo = now;
        landFocus(Landing::ifLost);
    }
    // The page's control that the window gives the keyboard back to when it comes back.
    if (toPage)
        m_pageFocus = now;
    else if (fromPage && now && isAncestorOf(now))
        m_pageFocus.reset();
}

void AppShell::focusPage()
{
    const Landing landing = std::exchange(m_landing, Landing::none);
    m_keepingFocus = false;
    // Landed already (the window came back first).
    if (landing == Landing::none)
        return;
    // The page has put the keyboard where the user's place is (the memory it opened, the card
    // the user came back to): it stays there.
    QWidget *held = window()->focusWidget();
    if (held && held != m_focusAtLandingAsked && m_page && m_page->isAncestorOf(held) && held->isVisible())
        return;
    // Put somewhere shown since it was let go or taken away (by the page, the user, or the
    // window going to the background, which keeps it for its return): it stays there. In a
    // window in the background, the control found takes the keyboard when the window comes back.
    if (landing == Landing::ifLost) {
        if (held && held->isVisible() && held != m_handedTo)
            return;
    }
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
