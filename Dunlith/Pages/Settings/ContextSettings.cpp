/*
 * Shows the stored token budget in a picker and writes a new choice back through the hub. The
 * constructor reads the store once and connects the picker last; from then on each selection goes
 * to write(), whose future reports back to this widget and drives the error line. Without a hub or
 * a store the picker is disabled and shows a fallback value.
 */
#include "Pages/Settings/ContextSettings.h"

#include "Base/KelvoError.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Settings/SettingsForm.h"
#include "Settings/ContextBudgetChoices.h"


namespace {

// Shown when there is no store to read; the picker is disabled then, so this value is for display.
constexpr qint64 kDefaultBudget = 4000;

// Each option pairs the raw token count, which comes back through selectionChanged, with the title
// the user reads.
KelvoOptions budgetOptions(qint64 budget)
{
    KelvoOptions options;
    for (qint64 tokens : ContextBudgetChoices::withStored(budget))
        options.append({tokens, ContextSettings::budgetTitle(tokens)});
    return options;
}

} // namespace

QString ContextSettings::budgetTitle(qint64 tokens, const QLocale &locale)
{
    return tr("~%1 tokens").arg(locale.toString(tokens));
}

ContextSettings::ContextSettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_error(captionText(QString(), KelvoColor::error()))
{
    SettingsForm *form = SettingsForm::filling(this);

    KelvoStore *store = environment.kelvo ? environment.kelvo->store() : nullptr;
    const qint64 budget = store ? store->contextBudget() : kDefaultBudget;
    m_picker = new KelvoSelect(tr("Budget per context"), budgetOptions(budget));
    m_picker->setSelection(budget);
    m_picker->setEnabled(store);

    SettingsBlock *size = form->addBlock(tr("Size"));
    size->addControlRow(tr("Budget per context"), m_picker);
    m_error->setVisible(false);
    size->addRow(m_error);
    size->setFooter(tr("Used by kelvo_get_context (MCP, /set) and Copy context. Stored in the memory, so the MCP "
                       "server your AI clients run uses it too. A larger budget gives more context but costs more "
                       "tokens on every request. Token counts are estimates (≈ 4 characters per token)."));

    SettingsBlock *how = form->addBlock(tr("How context is built"));
    how->addValueRow(tr("Order"), tr("Focus match, then Verified, then newest"));
    how->addValueRow(tr("Left out"), tr("Outdated memories, finished tasks"));
    how->addValueRow(tr("Marked"), tr("Inferred and Needs Review items"));

    // A visit writes nothing: the value shown is the one stored (read as the memory server
    // reads it). Only a choice is written.
    connect(m_picker, &KelvoSelect::selectionChanged, this,
            [this](const QVariant &value) { write(value.toLongLong()); });
}

void ContextSettings::write(qint64 tokens)
{
    KelvoHub *hub = m_environment.kelvo;
    // The store can be absent, as in the constructor, and then there is nothing to write to.
    if (!hub || !hub->store())
        return;
    // Through the hub's writer: the window goes on while another program holds the memory.
    const QFuture<void> written = hub->write({tr("The context budget was not changed."), this},
                                             [tokens](KelvoStore &store) { store.setContextBudget(tokens); });
    // An exception from the write is rethrown by waitForFinished(), so a failure lands in the
    // catch below and a success clears the error left by an earlier try.
    whenFinished(this, written, [this](QFuture<void> done) {
        try {
            done.waitForFinished();
            m_error->setVisible(false);
        } catch (const std::exception &failure) {
            m_error->setText(errorText(failure));
            m_error->setVisible(true);
        }
    });
}
