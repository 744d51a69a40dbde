#pragma once

#include "DesignSystem/Components/SelectableButton.h"

// One row of the provider choice: a symbol, a title and a subtitle, a check mark when
// selected (read as checked by assistive technology). A row that cannot be chosen is disabled
// and drawn at half opacity.
class ProviderOption : public SelectableButton
{
    Q_OBJECT
public:
    ProviderOption(const QString &symbol, const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_title;
    QString m_subtitle;
};
