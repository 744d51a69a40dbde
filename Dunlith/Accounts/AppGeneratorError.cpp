/*
 * Builds the errors that stop a launcher application from being made, pairing a kind that code can
 * test with a translated sentence for the user. The constructor is private, so an error comes from
 * one of the named factories or from copying one, as raise() and clone() do.
 */
#include "Accounts/AppGeneratorError.h"

#include <QCoreApplication>

AppGeneratorError::AppGeneratorError(Kind kind, QString description)
    : KelvoError(std::move(description))
    , m_kind(kind)
{
}

AppGeneratorError AppGeneratorError::nameTaken(const QString &bundleName)
{
    // The name is filled in after translation, so the lookup uses the fixed text with its %1 and a
    // translation may place the name elsewhere in the sentence.
    return {Kind::nameTaken,
            QCoreApplication::translate("AppGeneratorError",
                                        "“%1” already exists in Applications and wasn't created for this "
                                        "account. Rename the account or move that app.")
                .arg(bundleName)};
}

AppGeneratorError AppGeneratorError::launcherMissing()
{
    return {Kind::launcherMissing,
            QCoreApplication::translate("AppGeneratorError", "The launcher is missing from Kelvo AI. Rebuild the app.")};
}

AppGeneratorError AppGeneratorError::iconFailed()
{
    return {Kind::iconFailed, QCoreApplication::translate("AppGeneratorError", "Couldn't create the icon.")};
}

AppGeneratorError AppGeneratorError::entryFailed()
{
    return {Kind::entryFailed,
            QCoreApplication::translate("AppGeneratorError",
                                        "The account's name holds a control character that the app's menu "
                                        "entry can't carry. Rename the account.")};
}
