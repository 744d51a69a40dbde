#pragma once

#include <QLineEdit>

// A one-line editor that draws its placeholder (its hint) itself, where and as Qt draws one.
// Qt hands assistive technology a line edit's placeholder as its description whenever it has
// none, so a field named by its placeholder was heard twice: this one is described only by
// what it is given.
class HintedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit HintedLineEdit(QWidget *parent = nullptr);

    QString hint() const { return m_hint; }
    void setHint(const QString &hint);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hint;
};
