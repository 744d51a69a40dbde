#pragma once

#include "Shell/Model/AppDestination.h"
#include "Shell/Model/AppEnvironment.h"
#include "KelvoCore/KelvoStore.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class QVariantAnimation;
class SidebarItem;

// The main window's navigation column: the logo and collapse button, the workspace and
// management pages, the memory status and the settings button. 232 wide, 60 when collapsed
// to icons (ShellModel::isSidebarCollapsed, kept between runs). Shows what the navigation
// model, the profile manager and the memory hub last published; starts nothing itself.
class AppSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int expandedWidth = 232;
    static constexpr int collapsedWidth = 60;

    explicit AppSidebar(const AppEnvironment &environment, QWidget *parent = nullptr);

    SidebarItem *item(AppDestination destination) const { return m_items.value(destination); }
    // The memory row's text as shown now.
    QString memoryText() const;
    // "Memory unavailable", "Memory empty — run /setup" or "3 projects · 42 memories".
    static QString memoryText(const std::optional<QString> &openError, const KelvoStore::Counts &counts);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggle();
    void refreshRows();
    void refreshLayout();
    void rebuildHeader();
    void rebuildFooter();
    void animateWidth();

    const AppEnvironment m_environment;
    QVBoxLayout *m_layout;
    QWidget *m_header = nullptr;
    QWidget *m_footer = nullptr;
    QWidget *m_caption = nullptr;
    QWidget *m_captionLine = nullptr;
    QHash<AppDestination, SidebarItem *> m_items;
    QVariantAnimation *m_width;
};
