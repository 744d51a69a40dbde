#pragma once

#include "DesignSystem/Components/KelvoAlert.h"
#include "Extensions/ExtensionActions.h"
#include "Extensions/ExtensionKind.h"
#include "Pages/Extensions/ExtensionFileActions.h"
#include "Pages/Extensions/NewSkillSheet.h"
#include "Shell/Model/AppEnvironment.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class DetailPaneArea;
class EmptyState;
class ExtensionBrowser;
class ExtensionDetail;
class ExtensionFilterModel;
class ExtensionGrid;
class ExtensionsLibraryTab;
class KelvoButton;
class KelvoLabel;
class KelvoSegmented;
class KelvoSelect;
class KindChip;
class QStackedWidget;
class SearchField;
class Toast;
class ToastBand;

// What Claude Code and Claude Desktop have installed, for the default installation and
// every account: a grid of cards narrowed by a search, kind chips and an account select,
// the detail pane of the chosen card, the "Kelvo AI" library tab (mode all) and new skills
// (mode skills). Every visit builds a new page; it reads the configuration when shown.
class ExtensionsPage : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { all, skills };
    enum class Tab { installed, library };

    ExtensionsPage(Mode mode, const AppEnvironment &environment, QWidget *parent = nullptr,
                   ExtensionFileActions files = ExtensionFileActions::system(), ExtensionBrowser *browser = nullptr);

    // The kinds the mode lists, in order.
    static QList<ExtensionKind> kinds(Mode mode);

    // Reads the scopes now and scans them in the background.
    void reload();

    Mode mode() const { return m_mode; }
    ExtensionBrowser *browser() const { return m_browser; }
    ExtensionFilterModel *visibleItems() const { return m_filter; }
    QString subtitle() const;
    // The lists of MCP servers the scan left unread for a limit, said under the subtitle;
    // hidden when there is none, and in the skills mode.
    KelvoLabel *unreadNote() const { return m_unread; }
    std::optional<QString> selectedId() const { return m_selectedId; }
    void select(const std::optional<QString> &id);
    void setTab(Tab tab);

    // Parts a test drives; null when the mode or state has none.
    KelvoSegmented *tabs() const { return m_tabs; }
    SearchField *searchField() const { return m_search; }
    KelvoSelect *accountSelect() const { return m_account; }
    const QList<KindChip *> &chips() const { return m_chips; }
    KelvoButton *newSkillButton() const { return m_newSkill; }
    ExtensionGrid *grid() const { return m_grid; }
    EmptyState *emptyState() const { return m_empty; }
    ExtensionDetail *detail() const { return m_detail; }
    // Where the detail pane and the cards share the width.
    DetailPaneArea *body() const { return m_body; }
    Toast *toast() const;
    NewSkillSheet *newSkillSheet() const { return m_sheet; }
    KelvoAlert *removalDialog() const { return m_removal; }
    ExtensionsLibraryTab *library() const { return m_library; }

    // Shows a notice under the title until it is closed or replaced.
    void showToast(const ExtensionActions::Outcome &outcome);
    // Opens the new-skill sheet.
    void createSkill();
    // Asks for confirmation, then removes the item.
    void confirmRemoval(const ExtensionItem &item);
    // Removes the item without asking; the page reports the outcome.
    void remove(const ExtensionItem &item);

signals:
    // A removal finished and the page showed its outcome.
    void removalFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *header();
    QWidget *controls();
    QWidget *installedArea();
    void scanApplied();
    void updateSummary();
    void updateAccounts();
    void updateInstalled();
    void updateDetail();
    ExtensionDetail *newDetail(const ExtensionItem &item);
    void setKind(std::optional<ExtensionKind> kind);

    Mode m_mode;
    AppEnvironment m_environment;
    ExtensionFileActions m_files;
    ExtensionBrowser *m_browser;
    ExtensionFilterModel *m_filter;
    std::optional<QString> m_selectedId;
    bool m_shownOnce = false;

    KelvoLabel *m_subtitle = nullptr;
    KelvoLabel *m_unread = nullptr;
    ToastBand *m_notices = nullptr;
    KelvoSegmented *m_tabs = nullptr;
    SearchField *m_search = nullptr;
    KelvoSelect *m_account = nullptr;
    QList<KindChip *> m_chips;
    QWidget *m_chipRow = nullptr;
    KelvoButton *m_newSkill = nullptr;
    QStackedWidget *m_content = nullptr;
    QStackedWidget *m_installed = nullptr;
    QWidget *m_loading = nullptr;
    ExtensionGrid *m_grid = nullptr;
    QWidget *m_emptySlot = nullptr;
    EmptyState *m_empty = nullptr;
    ExtensionsLibraryTab *m_library = nullptr;
    DetailPaneArea *m_body = nullptr;
    ExtensionDetail *m_detail = nullptr;
    QPointer<NewSkillSheet> m_sheet;
    QPointer<KelvoAlert> m_removal;
};
