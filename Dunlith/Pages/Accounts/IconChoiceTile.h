#pragma once

#include "DesignSystem/Components/SelectableButton.h"

// One icon of the account editor: the symbol on a small rounded tile, accented while it is
// the chosen one; assistive technology reads the icon's name in words, and the chosen one as
// checked.
class IconChoiceTile : public SelectableButton
{
    Q_OBJECT
public:
    explicit IconChoiceTile(const QString &symbol, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }

    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
};
