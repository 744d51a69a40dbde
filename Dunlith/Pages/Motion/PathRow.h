#pragma once

#include <QWidget>

class KelvoButton;
class KelvoLabel;

// A chosen path on one line (the home folder written "~", cut in the middle when long), or
// a placeholder while there is none, with the button that chooses another.
class PathRow : public QWidget
{
    Q_OBJECT
public:
    PathRow(const QString &empty, const QString &choose, QWidget *parent = nullptr);

    void setPath(const QString &path);
    KelvoLabel *label() const { return m_label; }
    KelvoButton *chooseButton() const { return m_choose; }

private:
    QString m_empty;
    KelvoLabel *m_label;
    KelvoButton *m_choose;
};
