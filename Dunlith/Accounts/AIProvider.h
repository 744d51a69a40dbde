#pragma once

#include <QList>
#include <QString>

#include <optional>

// Which Claude client an account drives. The raw text is what profiles.json stores.
enum class AIProvider { claudeDesktop, claudeCode };

QString toRaw(AIProvider provider);
std::optional<AIProvider> aiProviderFromRaw(const QString &raw);
// Every case, in order.
const QList<AIProvider> &allAIProviders();
