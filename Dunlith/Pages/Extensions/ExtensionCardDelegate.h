#pragma once

#include <QStyledItemDelegate>

class Badge;
class StatusIndicator;

// Paints one extension as a card: the kind's tile, the name and kind, the Kelvo AI badge
// of the application's own items, two lines of description, the configuration and version,
// and whether the client uses it. The selected card (by id, not by the view's selection)
// has an accent border.
class ExtensionCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ExtensionCardDelegate(QObject *parent = nullptr);
    ~ExtensionCardDelegate() override;

    void setSelectedId(const std::optional<QString> &id) { m_selectedId = id; }

    // The card's height; its width is the grid cell's.
    static int cardHeight();
    // "Work · v1.2.0": the configuration and, when known, the version.
    static QString footer(const QString &scope, const std::optional<QString> &version);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::optional<QString> m_selectedId;
    std::unique_ptr<Badge> m_badge;
    std::unique_ptr<StatusIndicator> m_enabled;
    std::unique_ptr<StatusIndicator> m_disabled;
};
