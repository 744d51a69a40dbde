#include "Accounts/AIProvider.h"

QString toRaw(AIProvider provider)
{
    switch (provider) {
    case AIProvider::claudeDesktop: return QStringLiteral("claudeDesktop");
    case AIProvider::claudeCode: return QStringLiteral("claudeCode");
    }
    return {};
}

std::optional<AIProvider> aiProviderFromRaw(const QString &raw)
{
    for (AIProvider provider : allAIProviders()) {
        if (toRaw(provider) == raw)
            return provider;
    }
    return std::nullopt;
}

const QList<AIProvider> &allAIProviders()
{
    static const QList<AIProvider> all {AIProvider::claudeDesktop, AIProvider::claudeCode};
    return all;
}
