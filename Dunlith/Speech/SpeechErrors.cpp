/*
 * Builds the errors of the Azure client and of the voice catalogue, each with a translated
 * sentence for the user. The factories are the way in, as the constructors are private; they keep
 * the kind and status beside the text, so callers can tell cases apart without reading the
 * message.
 */
#include "Speech/CatalogError.h"
#include "Speech/SpeechError.h"

#include <QCoreApplication>

SpeechError::SpeechError(Kind kind, int status, QString description)
    : KelvoError(std::move(description))
    , m_kind(kind)
    , m_status(status)
{
}

SpeechError SpeechError::http(int status)
{
    // 401 gets its own advice, since a key used with another region's endpoint is refused as well.
    if (status == 401)
        return {Kind::http, status,
                QCoreApplication::translate("SpeechError", "Azure rejected the key. Check it, and that it belongs to this region.")};
    return {Kind::http, status, QCoreApplication::translate("SpeechError", "Azure Speech answered with error %1.").arg(status)};
}

SpeechError SpeechError::invalidConfig()
{
    // No request was made, so the status is 0.
    return {Kind::invalidConfig, 0,
            QCoreApplication::translate("SpeechError", "Add your Azure Speech key and region (for example switzerlandnorth).")};
}

CatalogError::CatalogError(Kind kind, int status, QString description)
    : KelvoError(std::move(description))
    , m_kind(kind)
    , m_status(status)
{
}

CatalogError CatalogError::missingKey(const QString &providerTitle)
{
    return {Kind::missingKey, 0, QCoreApplication::translate("CatalogError", "Add your %1 API key first.").arg(providerTitle)};
}

CatalogError CatalogError::http(const QString &providerTitle, int status)
{
    // 403 is grouped with 401 here because a provider may know the key but not allow it this use,
    // hence the mention of permissions.
    if (status == 401 || status == 403)
        return {Kind::http, status,
                QCoreApplication::translate("CatalogError", "%1 rejected the key. Check it and its permissions.").arg(providerTitle)};
    return {Kind::http, status,
            QCoreApplication::translate("CatalogError", "%1 answered with error %2.").arg(providerTitle).arg(status)};
}
