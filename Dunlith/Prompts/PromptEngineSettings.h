#pragma once

#include "Prompts/ClaudeModel.h"
#include "Prompts/PromptEngineChoice.h"

#include <QObject>
#include <QString>

class QSettings;

// The prompt engine, the Claude model and the Claude Code account the prompt engineer
// uses, kept in the preferences ("promptEngine", "promptModel", "promptAccount"). One
// object is shared by the prompt engineer page and the settings window, so a change made
// in one shows in the other at once. A stored text that names no case reads as unset and
// is left as it is until a new value is chosen.
class PromptEngineSettings : public QObject
{
    Q_OBJECT

public:
    // The one default pair: the local engine works with nothing installed and sends
    // nothing out until the user picks an AI engine; Sonnet is the model the page names.
    static constexpr PromptEngineChoice defaultEngine = PromptEngineChoice::local;
    static constexpr ClaudeModel defaultModel = ClaudeModel::sonnet;

    // Reads and writes `preferences`, which outlives the object.
    explicit PromptEngineSettings(QSettings &preferences, QObject *parent = nullptr);
    ~PromptEngineSettings() override;

    PromptEngineChoice engine() const;
    ClaudeModel model() const;
    // The id of the Claude Code account; empty for the default configuration.
    QString accountId() const;

    void setEngine(PromptEngineChoice engine);
    void setModel(ClaudeModel model);
    void setAccountId(const QString &accountId);

signals:
    void engineChanged(PromptEngineChoice engine);
    void modelChanged(ClaudeModel model);
    void accountIdChanged(const QString &accountId);

private:
    QString stored(const char *key) const;
    void store(const char *key, const QString &value);

    QSettings &m_preferences;
};
