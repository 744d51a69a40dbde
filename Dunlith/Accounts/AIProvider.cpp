/*
 * Gives the AIProvider cases their raw texts in one table and wraps the generic enum templates in
 * plain functions.
 */
#include "Accounts/AIProvider.h"

#include "Base/EnumText.h"

template <>
struct EnumTexts<AIProvider>
{
    static constexpr std::array table {
        std::pair {AIProvider::claudeDesktop, "claudeDesktop"},
        std::pair {AIProvider::claudeCode, "claudeCode"},
    };
};

QString toRaw(AIProvider provider)
{
    // The explicit template argument selects the template; without it this function would call
    // itself.
    return toRaw<AIProvider>(provider);
}

std::optional<AIProvider> aiProviderFromRaw(const QString &raw)
{
    return fromRaw<AIProvider>(raw);
}

const QList<AIProvider> &allAIProviders()
{
    static const QList<AIProvider> all = allCasesList<AIProvider>();
    return all;
}
