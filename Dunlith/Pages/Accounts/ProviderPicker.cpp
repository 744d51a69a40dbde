/*
 * Builds a column of radio rows for choosing a Claude client and holds the one selected provider.
 * A click on a supported row goes through select(), which moves the check mark and emits
 * selectionChanged. refreshAvailability() runs at construction and again at each show, and
 * rewrites the enabled state, subtitle and check mark of the supported rows. The rows for other
 * clients are built disabled and left as they are.
 */
#include "Pages/Accounts/ProviderPicker.h"

#include "ClaudeCode/ClaudeCodeCLI.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Accounts/AIAccountCard.h"
#include "Pages/Accounts/ProviderOption.h"

#include <QVBoxLayout>

ProviderPicker::ProviderPicker(AIProvider selection, QWidget *parent)
    : QWidget(parent)
    , m_selection(selection)
{
    AccessibleChoice::setGroup(this, AccessibleChoice::Group::labelled);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (AIProvider provider : allAIProviders()) {
        const QString symbol = provider == AIProvider::claudeCode ? u"terminal"_symbol : u"macwindow"_symbol;
        auto *option = new ProviderOption(symbol, AIAccountCard::clientTitle(provider), detail(provider), this);
        AccessibleChoice::set(option, AccessibleChoice::Kind::radioButton);
        // The lambda keeps its own copy of provider, so each row still reports its own value after
        // the loop has ended.
        connect(option, &QAbstractButton::clicked, this, [this, provider] { select(provider); });
        column->addWidget(option);
        m_supported.append({provider, option});
    }
    const std::pair<QString, QString> unavailable[] = {
        {tr("OpenAI Codex CLI"), tr("Not installed on this computer.")},
        {tr("ChatGPT"), tr("Not supported: Kelvo AI can only manage accounts it can isolate.")},
    };
    for (const auto &[title, reason] : unavailable) {
        auto *option = new ProviderOption(u"circle.dashed"_symbol, title, reason, this);
        AccessibleChoice::set(option, AccessibleChoice::Kind::radioButton);
        // A disabled button takes no clicks, and these rows stay out of m_supported, so
        // refreshAvailability() cannot enable them again.
        option->setEnabled(false);
        column->addWidget(option);
        m_unavailable.append(option);
    }
    refreshAvailability();
}

bool ProviderPicker::isInstalled(AIProvider provider)
{
    return provider == AIProvider::claudeCode ? ClaudeCodeCLI::executable().has_value()
                                              : ClaudeApp::executable().has_value();
}

QString ProviderPicker::detail(AIProvider provider)
{
    return provider == AIProvider::claudeCode ? tr("The Claude Code CLI, with its own configuration and sign-in.")
                                              : tr("The Claude app, in its own window and data folder.");
}

ProviderOption *ProviderPicker::option(AIProvider provider) const
{
    for (const auto &[candidate, option] : m_supported) {
        if (candidate == provider)
            return option;
    }
    return nullptr;
}

void ProviderPicker::refreshAvailability()
{
    // Only the rows change here: m_selection stays and selectionChanged is not emitted, even when
    // the selected client turns out to be gone.
    for (const auto &[provider, option] : std::as_const(m_supported)) {
        const bool installed = isInstalled(provider);
        option->setEnabled(installed);
        option->setSubtitle(installed ? detail(provider) : tr("Not installed on this computer."));
        option->setSelected(provider == m_selection);
    }
}

void ProviderPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshAvailability();
}

void ProviderPicker::select(AIProvider provider)
{
    // A click on the row already selected ends here, so listeners hear selectionChanged only when
    // the value differs.
    if (provider == m_selection)
        return;
    m_selection = provider;
    for (const auto &[candidate, option] : std::as_const(m_supported))
        option->setSelected(candidate == provider);
    emit selectionChanged(provider);
}
