#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One choice of a select, a segmented control or a tab bar: the value it stands for (values
// are distinct within a list) and its title, looked up in the string table when shown. A
// select shows a title that is data (a name) as passed.
struct KelvoOption
{
    enum class Title { Localized, AsPassed };

    QVariant value;
    QString title;
    Title text = Title::Localized;
};

using KelvoOptions = QList<KelvoOption>;
