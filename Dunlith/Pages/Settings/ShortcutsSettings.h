#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

// The Keyboard Shortcuts section: the application's shortcuts as fixed text.
class ShortcutsSettings : public QWidget
{
    Q_OBJECT

public:
    explicit ShortcutsSettings(QWidget *parent = nullptr);

    // (description, keys) in the order shown.
    static QList<QPair<QString, QString>> shortcuts();
};
