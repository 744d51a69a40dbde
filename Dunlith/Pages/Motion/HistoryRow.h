#pragma once

#include "KelvoCore/SavedPrompt.h"
#include "Motion/MotionHistoryEntry.h"

#include <QAbstractButton>

class IconButton;

// One designed video of the history: its title and a detail line (length, frame sizes,
// engine, when), a button that reopens it and one that deletes it. An entry that cannot be
// read shows its request and cannot be reopened. Tinted while its plan is the one shown.
class HistoryRow : public QWidget
{
    Q_OBJECT
public:
    HistoryRow(const SavedPrompt &prompt, QWidget *parent = nullptr);

    const SavedPrompt &prompt() const { return m_prompt; }
    const std::optional<MotionHistoryEntry> &entry() const { return m_entry; }
    QString title() const;
    QString detail() const;
    QAbstractButton *openButton() const { return m_open; }
    IconButton *deleteButton() const { return m_delete; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

signals:
    void openRequested(const SavedPrompt &prompt);
    void deleteRequested(const SavedPrompt &prompt);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SavedPrompt m_prompt;
    std::optional<MotionHistoryEntry> m_entry;
    QAbstractButton *m_open;
    IconButton *m_delete;
    bool m_highlighted = false;
};
