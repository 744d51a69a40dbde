#pragma once

#include <QAbstractButton>

// The top bar's button that opens the command palette, drawn as a search field: a
// magnifying glass, "Search or run a command" and the shortcut's key cap. The whole pill
// takes clicks.
class SearchPill : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SearchPill(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {280, 28}; }
    QSize minimumSizeHint() const override { return {180, 28}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
