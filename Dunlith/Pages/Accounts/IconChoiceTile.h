#pragma once

#include <QAbstractButton>

// One icon of the account editor: the symbol on a small rounded tile, accented while it is
// the chosen one; assistive technology reads the icon's name in words.
class IconChoiceTile : public QAbstractButton
{
    Q_OBJECT
public:
    explicit IconChoiceTile(const QString &symbol, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    bool m_selected = false;
};
