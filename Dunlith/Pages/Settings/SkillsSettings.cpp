/*
 * Shows three counts that start at 0 and are replaced together when SkillCounts::check delivers
 * its result. The constructor creates the labels first, then picks the scopes and starts the
 * check.
 */
#include "Pages/Settings/SkillsSettings.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "Extensions/ExtensionKind.h"
#include "Extensions/ExtensionScopes.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsForm.h"
#include "Platform/QueuedResult.h"
#include "Settings/SkillCounts.h"

SkillsSettings::SkillsSettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    SettingsForm *form = SettingsForm::filling(this);

    SettingsBlock *block = form->addBlock();
    // Until the result arrives, a count not yet known looks the same as a real 0.
    const QString zero = QStringLiteral("0");
    m_skills = block->addValueRow(title(ExtensionKind::skill), zero);
    m_commands = block->addValueRow(title(ExtensionKind::command), zero);
    m_agents = block->addValueRow(title(ExtensionKind::agent), zero);
    block->addRow(new OpenPageButton(tr("Open Skills…"), AppDestination::skills, environment.shell, environment.actions));
    block->setFooter(tr("Read from each Claude Code account: skills/*/SKILL.md, commands/*.md and agents/*.md."));

    // Without a manager there are no accounts to list, so the default scope alone is counted.
    const QList<CodeScope> scopes = environment.manager ? ExtensionScopes::current(*environment.manager).code
                                                        : QList<CodeScope> {CodeScope::defaultScope()};
    // The lambda writes through `this`, and SettingsView may delete the page before the result is
    // in, so it must not run after that.
    handedTo(this, SkillCounts::check(scopes)).then([this](const SkillCounts &counts) {
        m_skills->setText(QString::number(counts.skills));
        m_commands->setText(QString::number(counts.commands));
        m_agents->setText(QString::number(counts.agents));
    });
}
