#pragma once

#include "KelvoCore/KelvoVersionExcerpt.h"

#include <QWidget>

#include <functional>

class KelvoButton;
class KelvoLabel;
class MemoryHistory;
class QVBoxLayout;

// The editor's History card: "History · N earlier versions", a row per version read so far
// (title, reliability, the body's first two lines, who wrote it and when, "Restore"), and
// below them a button that reads the next older ones. Rows are added as pages come, never all
// rebuilt; a history read anew starts again with its newest few.
class MemoryHistoryView : public QWidget
{
    Q_OBJECT

public:
    using Restore = std::function<void(const KelvoVersionExcerpt &entry)>;

    MemoryHistoryView(MemoryHistory &history, Restore restore, QWidget *parent = nullptr);

    QString title() const;
    // Reads the next older versions; hidden when every version is listed.
    KelvoButton *moreButton() const { return m_more; }
    // The rows' Restore buttons, newest version first.
    QList<KelvoButton *> restoreButtons() const;

private:
    void rebuild();
    void addRows(qsizetype first);
    QWidget *makeRow(const KelvoVersionExcerpt &entry);
    void refresh();

    MemoryHistory &m_history;
    Restore m_restore;
    KelvoLabel *m_title = nullptr;
    KelvoLabel *m_none = nullptr;
    QVBoxLayout *m_rows = nullptr;
    KelvoButton *m_more = nullptr;
    QList<KelvoButton *> m_restoreButtons;
};
