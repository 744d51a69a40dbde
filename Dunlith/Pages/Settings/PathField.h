#pragma once

#include <QLineEdit>

// A path on one line in the value colour, read-only, aligned to the trailing edge. Too long
// for the field, it is shortened in the middle with an ellipsis; once the field has the focus
// (a click in it) the whole path shows, to select and copy.
class PathField : public QLineEdit
{
    Q_OBJECT
public:
    explicit PathField(const QString &path, QWidget *parent = nullptr);

    void setPath(const QString &path);
    // The text drawn while the field has no focus.
    QString shownText() const;
    // As wide as the whole path, so a row gives it all the room it has before it shortens it.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
