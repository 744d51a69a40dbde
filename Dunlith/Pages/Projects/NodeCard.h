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

    const KelvoNode &node() const { return m_node; }
    // Null when the body is empty.
    QLabel *bodyLabel() const { return m_body; }

private:
    KelvoNode m_node;
    QLabel *m_body = nullptr;
};
