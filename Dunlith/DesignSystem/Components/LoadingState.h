#pragma once

#include <QWidget>

// What a page shows while its data loads: a small spinner over the message, centred across the full width offered.
class LoadingState : public QWidget
{
    Q_OBJECT
public:
    explicit LoadingState(const QString &message, QWidget *parent = nullptr);
};
