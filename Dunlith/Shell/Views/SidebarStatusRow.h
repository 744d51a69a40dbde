#pragma once

#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QWidget>

// A status line of the sidebar's footer: a small symbol in the tone's colour and, unless
// collapsed, the text. Information only. The tooltip is the help text, preceded by the text
// while collapsed (the text is not shown then).
class SidebarStatusRow : public QWidget
{
    Q_OBJECT

public:
    SidebarStatusRow(const QString &symbol, KelvoTone tone, const QString &text, const QString &help,
                     bool collapsed, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    KelvoTone tone() const { return m_tone; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    KelvoTone m_tone;
    QString m_text;
    bool m_collapsed;
};
