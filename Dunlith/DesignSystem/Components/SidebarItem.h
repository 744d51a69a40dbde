#pragma once

#include <QAbstractButton>

#include <functional>
#include <optional>

class AnimatedValue;

struct SidebarItemOptions
{
    bool active = false;
    bool collapsed = false;
    std::optional<QString> trailing {};
};

// One navigation row: a symbol, the title (hidden when collapsed) and an optional short
// trailing text, on the selection's background when active. Used by the sidebar and by pages
// that list their own categories. The row is drawn inset by `inset` on both sides; the
// active marker sits in the leading inset. The drawn row takes clicks and runs the action.
class SidebarItem : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int inset = 8;
    static constexpr int rowHeight = 30;

    SidebarItem(const QString &title, const QString &systemImage, SidebarItemOptions options,
                std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString systemImage() const { return m_systemImage; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    // Not drawn while collapsed.
    const std::optional<QString> &trailing() const { return m_trailing; }
    void setTrailing(const std::optional<QString> &trailing);
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width the widest of the rows asks for when it shows its title, collapsed or not: a
    // list that gives its rows at least this shows every title whole, whatever its language.
    static int widestTitledWidth(const QList<SidebarItem *> &items);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &position) const override;
    bool event(QEvent *event) override;

private:
    QRect rowRect() const;
    int titledWidth() const;
    void refreshTooltip();

    QString m_title;
    QString m_systemImage;
    bool m_active;
    bool m_collapsed;
    std::optional<QString> m_trailing;
    std::function<void()> m_action;
    bool m_hovered = false;
    AnimatedValue *m_hover;
};
