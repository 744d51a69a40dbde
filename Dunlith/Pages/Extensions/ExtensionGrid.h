#pragma once

#include "DesignSystem/Components/OpenableListView.h"

class ExtensionCardDelegate;

// The cards in as many columns of at least 280 as the width allows, 16 apart, with a
// margin of 32 around them. Only the cards in view are painted.
class ExtensionGrid : public OpenableListView
{
    Q_OBJECT

public:
    static constexpr int leastColumnWidth = 280;
    static constexpr int spacing = 16;
    static constexpr int margin = 32;

    explicit ExtensionGrid(QWidget *parent = nullptr);

    ExtensionCardDelegate *cardDelegate() const { return m_delegate; }
    void setSelectedId(const std::optional<QString> &id);
    // The number of columns at a viewport width.
    static int columns(int width);

signals:
    // A card opened (see OpenableListView).
    void cardClicked(const QString &id);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateGrid();

    ExtensionCardDelegate *m_delegate;
};
