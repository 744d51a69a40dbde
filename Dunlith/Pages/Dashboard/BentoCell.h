#pragma once

#include "Dashboards/DashboardSnapshot.h"
#include "Dashboards/WidgetInstance.h"
#include "Shell/Model/AppEnvironment.h"

#include <QPoint>
#include <QUuid>

#include <optional>
#include <QWidget>

class BentoWidget;
class DashboardWidgetContent;
class IconButton;
class QMenu;
class QMimeData;

// One placed widget of the dashboard grid: its card with the body of its kind. In customise
// mode the card gets a size menu and a remove button, a dashed border (solid in the accent
// colour while a drag hovers over it) and a body that ignores the mouse. Every cell can be
// dragged (its widget id as text); a cell takes a drop only in customise mode and only of a
// UUID, and then moves the dropped widget right before its own. In customise mode two buttons
// move the cell one place earlier or later, for the keyboard.
class BentoCell : public QWidget
{
    Q_OBJECT
public:
    BentoCell(const WidgetInstance &widget, const AppEnvironment &environment, QWidget *parent = nullptr);

    // The MIME type of a dragged widget: its upper-case UUID as plain text.
    static constexpr const char *dragType = "text/plain";

    // The cells right before and after this one in the layout, which a move by the keyboard
    // passes; none at either end.
    struct Neighbours
    {
        std::optional<QUuid> before;
        std::optional<QUuid> after;
        friend bool operator==(const Neighbours &, const Neighbours &) = default;
    };

    const WidgetInstance &widget() const { return m_widget; }
    void setNeighbours(const Neighbours &neighbours);
    // Rebuilds the body only when the size or the snapshot changed.
    void showWidget(const WidgetInstance &widget, const DashboardSnapshot &snapshot);
    void setCustomizing(bool customizing);
    bool isCustomizing() const { return m_customizing; }
    bool isTargeted() const { return m_targeted; }

    DashboardWidgetContent *content() const { return m_content; }
    IconButton *sizeButton() const { return m_sizeButton; }
    IconButton *removeButton() const { return m_removeButton; }
    IconButton *moveEarlierButton() const { return m_moveEarlierButton; }
    IconButton *moveLaterButton() const { return m_moveLaterButton; }
    // The size menu as it would open now.
    QMenu *makeSizeMenu();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Border;

    std::optional<QUuid> droppedId(const QMimeData *mime) const;
    void setTargeted(bool targeted);
    void startDrag();
    QWidget *makeAccessory();
    void showNeighbours();

    WidgetInstance m_widget;
    AppEnvironment m_environment;
    std::optional<DashboardSnapshot> m_snapshot;
    bool m_customizing = false;
    bool m_targeted = false;
    QPoint m_pressPosition;
    bool m_pressed = false;
    BentoWidget *m_frame;
    Border *m_border;
    DashboardWidgetContent *m_content = nullptr;
    IconButton *m_sizeButton = nullptr;
    IconButton *m_removeButton = nullptr;
    IconButton *m_moveEarlierButton = nullptr;
    IconButton *m_moveLaterButton = nullptr;
    Neighbours m_neighbours;
};
