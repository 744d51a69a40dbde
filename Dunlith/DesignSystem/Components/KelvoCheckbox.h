#pragma once

#include <QAbstractButton>

struct KelvoCheckboxOptions
{
    bool checked = false;
};

// A checkbox: a 15-point box (accentStrong with a white check when on, surface with a
// borderPrimary outline when off) and the label in body text. A click anywhere on the row flips it.
class KelvoCheckbox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit KelvoCheckbox(const QString &label, KelvoCheckboxOptions options = {}, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
