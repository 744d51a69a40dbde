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

    void setSelectionModel(QItemSelectionModel *selectionModel) override;

signals:
    // A click, Return or Space on the current card, or the toggle action of assistive
    // technology on a card.
    void cardClicked(const QString &id);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Return, Enter and Space open the card the keyboard is on, as a click does.
    void keyPressEvent(QKeyEvent *event) override;
    // Neither the mouse nor the keys select a card.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    void updateGrid();
    void openSelected(const QItemSelection &selected);

    ExtensionCardDelegate *m_delegate;
};
