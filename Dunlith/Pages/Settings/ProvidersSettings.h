#pragma once

#include "Keyring/KeychainItemStore.h"

#include <QWidget>

class KelvoButton;
class KelvoLabel;

// The AI Providers section: where Claude Desktop and the `claude` tool are and which
// versions they are, whether the Anthropic API key is saved in the keyring (with a button
// that removes it), and that other AI apps are not run in accounts. The tool's version and
// the keyring are asked off the main thread each time the section is shown.
class ProvidersSettings : public QWidget
{
    Q_OBJECT

public:
    explicit ProvidersSettings(QWidget *parent = nullptr);
    // `key`: the keyring item of the API key.
    explicit ProvidersSettings(KeychainItemStore key, QWidget *parent = nullptr);

    KelvoLabel *apiKeyState() const { return m_keyState; }
    KelvoButton *removeKeyButton() const { return m_remove; }
    KelvoLabel *removeError() const { return m_removeError; }
    KelvoLabel *codeVersion() const { return m_codeVersion; }

    // Removes the key; on failure the row stays and the reason shows in red.
    void removeKey();

private:
    void buildClients(class SettingsForm *form);
    void buildKey(SettingsForm *form);
    void showKeySaved(bool saved);

    KeychainItemStore m_key;
    KelvoLabel *m_codeVersion = nullptr;
    KelvoLabel *m_keyState = nullptr;
    KelvoButton *m_remove = nullptr;
    KelvoLabel *m_removeError = nullptr;
};
