#pragma once

#include "Accounts/ProfileColor.h"

#include <QWidget>

// An account's icon: a rounded square tinted with the account colour, a thin border of the
// same colour and the account's symbol in it. Decoration only: the views around it name
// the account, so it is hidden from assistive technology.
class ProfileIcon : public QWidget
{
    Q_OBJECT
public:
    ProfileIcon(ProfileColor color, const QString &symbol, int size, QWidget *parent = nullptr);

    ProfileColor profileColor() const { return m_color; }
    QString symbol() const { return m_symbol; }
    int side() const { return m_size; }
    void setIcon(ProfileColor color, const QString &symbol);

    static qreal cornerRadius(qreal size) { return 0.28 * size; }
    static qreal symbolSize(qreal size) { return 0.42 * size; }

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileColor m_color;
    QString m_symbol;
    int m_size;
};
