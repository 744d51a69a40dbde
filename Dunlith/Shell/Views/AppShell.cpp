#include "Shell/Views/AppShell.h"

#include "Shell/Views/AppSidebar.h"
#include "Shell/Views/AppTopbar.h"
#include "Shell/Views/CommandPalette.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Components/ToastBand.h"
#include "Shell/Model/PageRegistry.h"
#include "Shell/Model/ShellModel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>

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
    showDestination();
    showPalette(m_environment.shell->isPaletteOpen());
}

void AppShell::showPalette(bool open)
{
    if (!open) {
        // Later: the palette may be the one closing itself.
        if (m_palette) {
            m_palette->hide();
            m_palette->deleteLater();
        }
        return;
    }
    if (m_palette)
        return;
    m_palette = new CommandPalette(m_environment, m_buildContext, this);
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
