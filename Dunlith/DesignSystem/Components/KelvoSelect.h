#pragma once

#include "DesignSystem/Components/KelvoOption.h"

#include <QComboBox>

// A pop-up menu of options showing the chosen option's title, in textPrimary. Choosing an
// option writes its value as the selection; a selection that matches no option shows none.
// The wheel changes the choice only while the menu has the keyboard focus; otherwise it
// scrolls the page under it.
class KelvoSelect : public QComboBox
{
    Q_OBJECT
public:
    // label: the name assistive technology announces it by; it hears the chosen option with it,
    // on the focus and at every change.
    KelvoSelect(const QString &label, const KelvoOptions &options, QWidget *parent = nullptr);

    QVariant selection() const;
    void setSelection(const QVariant &value);
    // Replaces the options and keeps the selection when one of the new options holds its
    // value; selectionChanged() fires only when the selected value changes.
    void setOptions(const KelvoOptions &options);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void hidePopup() override;

signals:
    void selectionChanged(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void addOptions(const KelvoOptions &options);
    // The chosen option's row selected in the list of options, and a change of it announced.
    void showChoice();

    QString m_announcedChoice;
};
