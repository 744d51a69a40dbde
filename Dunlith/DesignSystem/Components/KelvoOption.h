#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One choice of a select, a segmented control or a tab bar: the value it stands for (values
// are distinct within a list) and its title, shown as given (translated by the caller when
// it is the interface's own text).
struct KelvoOption
{
    QVariant value;
    QString title;
};

using KelvoOptions = QList<KelvoOption>;
