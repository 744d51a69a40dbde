#pragma once

#include "Shell/Model/PaletteCommand.h"

#include <QWidget>

// One result of the command palette: the command's symbol, title and subtitle as given, on
// the hover colour with a return symbol when selected. The whole row takes clicks.
class PaletteRow : public QWidget
{
    Q_OBJECT

public:
    PaletteRow(const PaletteCommand &command, int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    QString title() const { return m_title; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_symbol;
    QString m_title;
    std::optional<QString> m_subtitle;
    int m_index;
    bool m_selected = false;
};
