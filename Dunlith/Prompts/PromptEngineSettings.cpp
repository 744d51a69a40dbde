/*
 * Keeps three choices as text in QSettings, with no copy in the object: a getter reads the
 * preferences again on each call. A setter takes the old value first, stores the new one, then
 * emits its signal only if the two differ.
 */
#include "Prompts/PromptEngineSettings.h"

#include <QSettings>

namespace {

constexpr const char *engineKey = "promptEngine";
constexpr const char *modelKey = "promptModel";
constexpr const char *accountKey = "promptAccount";

} // namespace

PromptEngineSettings::PromptEngineSettings(QSettings &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
}

PromptEngineSettings::~PromptEngineSettings() = default;

PromptEngineChoice PromptEngineSettings::engine() const
{
    return fromRaw<PromptEngineChoice>(stored(engineKey)).value_or(defaultEngine);
}

ClaudeModel PromptEngineSettings::model() const
{
    return fromRaw<ClaudeModel>(stored(modelKey)).value_or(defaultModel);
}

QString PromptEngineSettings::accountId() const
{
    return stored(accountKey);
}

void PromptEngineSettings::setEngine(PromptEngineChoice engine)
{
    const PromptEngineChoice before = this->engine();
    // Stored even when nothing seems to change: an unset key reads as the default, so choosing the
    // default still writes it, but sends no signal.
    store(engineKey, toRaw(engine));
    if (engine != before)
        emit engineChanged(engine);
}

void PromptEngineSettings::setModel(ClaudeModel model)
{
    const ClaudeModel before = this->model();
    store(modelKey, toRaw(model));
    if (model != before)
        emit modelChanged(model);
}

void PromptEngineSettings::setAccountId(const QString &accountId)
{
    const QString before = this->accountId();
    store(accountKey, accountId);
    if (accountId != before)
        emit accountIdChanged(accountId);
}

QString PromptEngineSettings::stored(const char *key) const
{
    const QVariant value = m_preferences.value(QLatin1StringView(key));
    // A value of another type counts as unset and is not converted: a stored number 5 gives an
    // empty string, not "5".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void PromptEngineSettings::store(const char *key, const QString &value)
{
    m_preferences.setValue(QLatin1StringView(key), value);
    m_preferences.sync();
}
