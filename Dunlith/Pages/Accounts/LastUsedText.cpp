/*
 * Turns an account's last use into a caption; both the constructor and the setter go through the
 * same wording, which is computed once per call.
 */
#include "Pages/Accounts/LastUsedText.h"

#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

LastUsedText::LastUsedText(const Profile &profile, QWidget *parent)
    : KelvoLabel(wording(profile), KelvoFont::caption(), KelvoColor::textTertiary(), parent)
{
}

void LastUsedText::setProfile(const Profile &profile)
{
    setText(wording(profile));
}

QString LastUsedText::wording(const Profile &profile)
{
    return wording(profile, QDateTime::currentDateTime(), InterfaceLanguage::locale());
}

// Time and locale are passed in, so the result does not depend on the clock.
QString LastUsedText::wording(const Profile &profile, const QDateTime &now, const QLocale &locale)
{
    if (!profile.lastUsedAt)
        return tr("Never opened");
    return tr("Used %1").arg(KelvoFormat::relative(*profile.lastUsedAt, now, locale));
}
