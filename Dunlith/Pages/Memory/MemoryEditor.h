#pragma once

#include "DesignSystem/Components/KelvoAlert.h"

#include <QPointer>
#include <QScrollArea>

class KelvoButton;
class KelvoHub;
class KelvoLabel;
class KelvoSegmented;
class KelvoSelect;
class LongTextEdit;
class MemoryEditorModel;
class MemoryExplorerModel;
class MemoryHistoryView;
class QLineEdit;
class QVBoxLayout;

// The Memory page's editor pane: the page's draft of one stored or new memory, with its
// header (archived and reliability badges, Archive or Restore, Delete…, Save or Create with
// Ctrl+S), the title, the field grid, the body as Markdown source or preview, the last save's
// error, and for a stored memory its details and earlier versions. Made anew when the page's
// selection changes.
class MemoryEditor : public QScrollArea
{
    Q_OBJECT

public:
    MemoryEditor(KelvoHub &hub, MemoryExplorerModel &explorer, QWidget *parent = nullptr);

    MemoryEditorModel &model() const { return *m_model; }
    KelvoButton *saveButton() const { return m_save; }
    KelvoButton *archiveButton() const { return m_archive; }
    KelvoButton *deleteButton() const { return m_delete; }
    QLineEdit *titleField() const { return m_title; }
    LongTextEdit *bodyEditor() const { return m_body; }
    KelvoSelect *kindSelect() const { return m_kind; }
    KelvoSelect *reliabilitySelect() const { return m_reliability; }
    KelvoSelect *scopeSelect() const { return m_scope; }
    // Null unless the draft is a task.
    KelvoSelect *statusSelect() const { return m_status; }
    bool showsVerifiedHint() const;
    QString errorText() const;
    QString historyTitle() const;
    // The History card; null for a new memory.
    MemoryHistoryView *historyView() const { return m_historyView; }
    // The question "Delete…" asks before deleting for good, while it is open.
    KelvoAlert *deleteConfirmation() const { return m_confirmation; }

    // "Delete “title”?"
    static QString deleteTitle(const QString &title);
    // "History · 2 earlier versions"
    static QString historyTitle(qsizetype count);

private:
    void build();
    void save();
    void bodyEdited();
    void takeEditedBody();
    void takeBody();
    void refreshFromDraft();
    void rebuildCards();
    QWidget *makeHeader();
    QWidget *makeFields();
    QWidget *makeCards();
    void askToDelete();

    KelvoHub &m_hub;
    MemoryExplorerModel &m_explorer;
    MemoryEditorModel *m_model;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_layout = nullptr;
    KelvoButton *m_save = nullptr;
    KelvoButton *m_archive = nullptr;
    KelvoButton *m_delete = nullptr;
    QWidget *m_badges = nullptr;
    QLineEdit *m_title = nullptr;
    KelvoSelect *m_kind = nullptr;
    KelvoSelect *m_reliability = nullptr;
    KelvoSelect *m_scope = nullptr;
    KelvoSelect *m_status = nullptr;
    QWidget *m_statusField = nullptr;
    KelvoLabel *m_hint = nullptr;
    KelvoSegmented *m_mode = nullptr;
    LongTextEdit *m_body = nullptr;
    // The body the field was last given or last taken from it.
    QString m_shownBody;
    QWidget *m_bodyFrame = nullptr;
    QWidget *m_preview = nullptr;
    QPointer<KelvoAlert> m_confirmation;
    KelvoLabel *m_error = nullptr;
    QWidget *m_cards = nullptr;
    MemoryHistoryView *m_historyView = nullptr;
};
