/*
 * Builds all rows first, with placeholders for what takes time, then fills in the key's state and
 * the tool's version from queued results. The version is asked for only after the keyring has
 * answered. removeKey works on the same keyring item, and showKeySaved changes the key's text and
 * the remove button's visibility together, so the two agree.
 */
#include "Pages/Settings/ProvidersSettings.h"

#include "Base/KelvoError.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "Pages/Settings/SettingsForm.h"
#include "Platform/QueuedResult.h"
#include "Settings/ClaudeCodeVersion.h"

namespace {
const QString kDash = QStringLiteral("—");
}

ProvidersSettings::ProvidersSettings(QWidget *parent)
    : ProvidersSettings(KeychainItemStore::anthropicKey(), parent)
{
}

ProvidersSettings::ProvidersSettings(KeychainItemStore key, QWidget *parent)
    : QWidget(parent)
    , m_key(std::move(key))
{
    SettingsForm *form = SettingsForm::filling(this);
    // Both builders have to run before the checks start, because the continuations write to labels
    // made there.
    buildClients(form);
    buildKey(form);
    SettingsBlock *others = form->addBlock();
    others->addValueRow(tr("ChatGPT, Codex"), tr("Not supported"));
    others->setFooter(tr("There's no local app Kelvo AI can run in isolated accounts. ChatGPT still gets project "
                         "memory through Copy context and the Prompt Engineer's Send to AI."));

    // The keyring first, then the tool, as one check that ends with the section.
    handedTo(this, m_key.read()).then([this](const std::optional<QString> &secret) {
        // Only the presence of the key is passed on; the secret itself goes no further than this
        // continuation.
        showKeySaved(secret.has_value());
        handedTo(this, ClaudeCodeVersion::check()).then([this](const std::optional<QString> &version) {
            if (version)
                m_codeVersion->setText(*version);
        });
    });
}

void ProvidersSettings::buildClients(SettingsForm *form)
{
    SettingsBlock *desktop = form->addBlock(tr("Claude Desktop"));
    const std::optional<QString> application = ClaudeApp::executable();
    desktop->addValueRow(tr("Application"), application.value_or(tr("Not installed")));
    // The version is asked for only when an application was found. The dash covers both a missing
    // application and a version that can't be told.
    desktop->addValueRow(tr("Version"), application ? ClaudeApp::version().value_or(kDash) : kDash);

    SettingsBlock *code = form->addBlock(tr("Claude Code"));
    const std::optional<QString> command = ClaudeCodeCLI::executable();
    code->addValueRow(tr("Command"), command.value_or(tr("Not installed")));
    // Without a command the dash is final; otherwise the constructor's second continuation
    // replaces the placeholder when a version arrives.
    m_codeVersion = code->addValueRow(tr("Version"), command ? tr("Checking…") : kDash);
}

void ProvidersSettings::buildKey(SettingsForm *form)
{
    SettingsBlock *api = form->addBlock(tr("Anthropic API"));
    m_keyState = api->addValueRow(tr("API key"), QStringLiteral("…"));
    m_remove = new KelvoButton(tr("Remove API key"), KelvoButtonKind::Destructive, KelvoControlSize::Small);
    // Hidden until the keyring has answered, so removal isn't offered before a key is known to
    // exist.
    m_remove->setVisible(false);
    connect(m_remove, &QAbstractButton::clicked, this, &ProvidersSettings::removeKey);
    api->addRow(m_remove);
    m_removeError = captionText(QString(), KelvoColor::error());
    m_removeError->setVisible(false);
    api->addRow(m_removeError);
    // The two site names are filled in through %1 and %2, so they stay the same in every
    // translation.
    api->setFooter(tr("Optional, for the Prompt Engineer's Claude API engine. A %1 subscription doesn't include API "
                      "access; keys come from %2.")
                       .arg(QStringLiteral("claude.ai"), QStringLiteral("console.anthropic.com")));
}

void ProvidersSettings::showKeySaved(bool saved)
{
    m_keyState->setText(saved ? tr("Saved in the keyring") : tr("None"));
    m_remove->setVisible(saved);
}

void ProvidersSettings::removeKey()
{
    // A second click can't start another removal while this one runs. After a success the button
    // stays disabled and is hidden; only a failure enables it again.
    m_remove->setEnabled(false);
    handedTo(this, m_key.remove())
        .then([this] {
            // Takes away the message of an earlier failed attempt, which would contradict the new
            // state.
            m_removeError->setVisible(false);
            showKeySaved(false);
        })
        .onFailed([this](const std::exception &error) {
            // The key's state and the button's visibility are left alone here, so the user can try
            // again once the button is enabled below.
            m_removeError->setText(tr("The key couldn't be removed: %1").arg(errorText(error)));
            m_removeError->setVisible(true);
            m_remove->setEnabled(true);
        });
}
