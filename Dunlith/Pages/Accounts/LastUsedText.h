#pragma once

#include "Accounts/Profile.h"
#include "DesignSystem/Components/KelvoLabel.h"

#include <QDateTime>

// When the account was last opened, in words relative to now: "Never opened", or "Used"
// and the relative time. Worded when it is set; it ages until it is set again.
class LastUsedText : public KelvoLabel
{
    Q_OBJECT
public:
    explicit LastUsedText(const Profile &profile, QWidget *parent = nullptr);

    void setProfile(const Profile &profile);

    static QString wording(const Profile &profile);
    static QString wording(const Profile &profile, const QDateTime &now, const QLocale &locale);
};
