#pragma once

#include "Activity/TimelineItem.h"

#include <QScrollArea>
#include <QStringList>

class IconButton;
class QVBoxLayout;
class KelvoLabel;

// The detail pane of one timeline item: provider and close button, the title (selectable),
// the synced badge, a card of facts, the token card of a Claude Code session, the decisions
// and files lists and the notes. Shows only the item it was made with; data is shown as it is.
class SessionDetail : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int listLimit = 40;

    explicit SessionDetail(const TimelineItem &item, QWidget *parent = nullptr);

    const TimelineItem &item() const { return m_item; }
    IconButton *closeButton() const { return m_close; }
    // The labels and values of the facts card and the token card, in order.
    QList<std::pair<QString, QString>> facts() const { return m_facts; }
    QList<std::pair<QString, QString>> tokenRows() const { return m_tokenRows; }
    // The lines of a list (its shown items, then the remainder line if any), by list title.
    QStringList listLines(const QString &title) const;

signals:
    void closeRequested();

private:
    QWidget *header();
    QWidget *factsCard();
    QWidget *tokensCard();
    QWidget *list(const QString &title, const QStringList &items);
    QWidget *note(const QString &text);
    // One labelled line; the pair is recorded in `shown`.
    QWidget *row(QList<std::pair<QString, QString>> &shown, const QString &label, const QString &value);

    TimelineItem m_item;
    IconButton *m_close = nullptr;
    QList<std::pair<QString, QString>> m_facts;
    QList<std::pair<QString, QString>> m_tokenRows;
    QList<std::pair<QString, QStringList>> m_lists;
};
