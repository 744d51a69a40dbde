#include "Shell/Views/NotificationsPanel.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/Toast.h"

#include <QPainter>
#include <QVBoxLayout>

NotificationsPanel::NotificationsPanel(const QList<ShellNotification> &items, QWidget *parent)
    : QWidget(parent, Qt::Popup)
    , m_items(items)
{
    // A click on the bell while the panel is open only closes it.
    setAttribute(Qt::WA_NoMouseReplay);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(340);
    KelvoPainting::followAppearance(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    layout->addWidget(new KelvoLabel(tr("Notifications"), KelvoFont::h3(), KelvoColor::textPrimary(), this));
    if (m_items.isEmpty()) {
        auto *caughtUp = new KelvoLabel(tr("You're all caught up."), KelvoFont::body(),
                                        KelvoColor::textSecondary(), this);
        caughtUp->setObjectName(QStringLiteral("caughtUp"));
        caughtUp->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(caughtUp);
    }
    for (const ShellNotification &item : m_items) {
        auto *toast = new Toast(item.title, item.message, item.tone, {}, this);
        toast->setObjectName(item.id);
        layout->addWidget(toast);
    }
}

void NotificationsPanel::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KelvoColor::background().color());
}

void NotificationsPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit closed();
}
