#pragma once

#include <QListView>

class ExtensionCardDelegate;

// The cards in as many columns of at least 280 as the width allows, 16 apart, with a
// margin of 32 around them. Only the cards in view are painted.
class ExtensionGrid : public QListView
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
    // A click, or Return or Space on the current card.
    void cardClicked(const QString &id);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Return, Enter and Space open the card the keyboard is on, as a click does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateGrid();

    ExtensionCardDelegate *m_delegate;
};
