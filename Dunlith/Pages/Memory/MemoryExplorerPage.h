#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class KelvoHub;
class KelvoSelect;
class MemoryEditor;
class MemoryExplorerModel;
class MemoryListModel;
class OpenableListView;
class QListView;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class SearchField;
class ShellModel;
class SidebarItem;
class KelvoLabel;
class IconButton;

// The Memory page: the categories with their counts, the list of the chosen category with
// its search, reliability chips and project menu, and the editor of the selected memory.
// Loads when it first appears and after every change the editor makes.
class MemoryExplorerPage : public QWidget
{
    Q_OBJECT

public:
    // How the page's width is shared: the categories (a rail of symbols when narrow), the list
    // and the editor, which takes the rest.
    struct Columns
    {
        int categories = 0;
        bool categoriesCollapsed = false;
        int list = 0;
        bool operator==(const Columns &) const = default;
    };
    // titledCategoriesWidth: what the category list needs to show its titles whole (see
    // categoriesWidth()); it folds into the rail when the page cannot give it that.
    static Columns columnsFor(int width, int titledCategoriesWidth);
    // At least 220, more when a title and its count need it (French ones do).
    int categoriesWidth() const;

    MemoryExplorerPage(KelvoHub &hub, ShellModel &shell, QWidget *parent = nullptr);

    MemoryExplorerModel &model() const { return *m_model; }
    QList<SidebarItem *> categoryItems() const { return m_items; }
    SearchField *searchField() const { return m_search; }
    KelvoSelect *projectSelect() const { return m_projectSelect; }
    IconButton *newMemoryButton() const { return m_new; }
    OpenableListView *list() const { return m_list; }
    // The list of "Session History".
    QListView *sessionList() const { return m_sessions; }
    // Null while no memory is open.
    MemoryEditor *editor() const { return m_editor; }
    // The empty list's title, or empty when the list has rows.
    QString emptyTitle() const;
    // The list's loading state is shown: the memory is still being read.
    bool isShowingLoading() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyColumns();
    QWidget *makeSidebar();
    QWidget *makeListColumn();
    void refreshSidebar();
    void refreshHeader();
    void refreshList();
    void refreshEditor();
    void landAfterRemoval(int row);
    void followOpenMemory();

    KelvoHub &m_hub;
    MemoryExplorerModel *m_model;
    MemoryListModel *m_rows;
    bool m_appeared = false;
    QList<SidebarItem *> m_items;
    QScrollArea *m_categories = nullptr;
    QWidget *m_listColumn = nullptr;
    KelvoLabel *m_title = nullptr;
    IconButton *m_new = nullptr;
    SearchField *m_search = nullptr;
    QWidget *m_chips = nullptr;
    KelvoSelect *m_projectSelect = nullptr;
    QStackedWidget *m_listStack = nullptr;
    OpenableListView *m_list = nullptr;
    QListView *m_sessions = nullptr;
    QWidget *m_emptyList = nullptr;
    QWidget *m_loadingList = nullptr;
    KelvoLabel *m_emptyTitle = nullptr;
    KelvoLabel *m_emptyMessage = nullptr;
    QStackedWidget *m_pane = nullptr;
    QWidget *m_placeholder = nullptr;
    MemoryEditor *m_editor = nullptr;
    // The memory of the list's row the keyboard was on before the list was read anew.
    std::optional<QString> m_keyboardMemory;
};
