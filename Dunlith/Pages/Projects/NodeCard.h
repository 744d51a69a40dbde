#pragma once

#include "KelvoCore/KelvoNode.h"

#include "DesignSystem/Components/KelvoSurface.h"

class QLabel;

// One memory as a card: its kind and reliability, its title, the beginning of its body as
// inline Markdown (selectable; only when there is one) and who last wrote it when.
class NodeCard : public KelvoSurface
{
    Q_OBJECT
public:
    explicit NodeCard(const KelvoNode &node, QWidget *parent = nullptr);

    // "kelvo-ai · updated 2 hours ago": who last wrote the memory, and when.
    static QString footer(const KelvoNode &node);
    // The body as a card shows it: a long one only in its beginning, the editor on the Memory
    // page having the whole text.
    static QString shownBody(const KelvoNode &node);
    // The title as the card wraps it: the beginning of a long one.
    static QString shownTitle(const KelvoNode &node);
    // What the card says to assistive technology besides its title: its kind, reliability and
    // footer, then the body it shows, as plain text.
    static QString description(const KelvoNode &node);

    const KelvoNode &node() const { return m_node; }
    // Null when the body is empty.
    QLabel *bodyLabel() const { return m_body; }

    // Marks the card as the one the keyboard is on.
    void setShowsFocus(bool shows);
    bool showsFocus() const { return m_showsFocus; }

signals:
    // The pointer was pressed on the card, on its selectable text too.
    void pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    KelvoNode m_node;
    QLabel *m_body = nullptr;
    bool m_showsFocus = false;
};
