#include "Pages/Settings/SkillsSettings.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "Extensions/ExtensionKind.h"
#include "Extensions/ExtensionScopes.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsForm.h"
#include "Settings/SkillCounts.h"

#include <QPointer>

SkillsSettings::SkillsSettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    SettingsForm *form = SettingsForm::filling(this);

    SettingsBlock *block = form->addBlock();
    const QString zero = QStringLiteral("0");
    m_skills = block->addValueRow(title(ExtensionKind::skill), zero);
    m_commands = block->addValueRow(title(ExtensionKind::command), zero);
    m_agents = block->addValueRow(title(ExtensionKind::agent), zero);
    block->addRow(new OpenPageButton(tr("Open Skills…"), AppDestination::skills, environment.shell, environment.actions));
    block->setFooter(tr("Read from each Claude Code account: skills/*/SKILL.md, commands/*.md and agents/*.md."));

    const QList<CodeScope> scopes = environment.manager ? ExtensionScopes::current(*environment.manager).code
                                                        : QList<CodeScope> {CodeScope::defaultScope()};
    QPointer<SkillsSettings> self(this);
    SkillCounts::check(scopes).then(this, [self](const SkillCounts &counts) {
        if (!self)
            return;
        self->m_skills->setText(QString::number(counts.skills));
        self->m_commands->setText(QString::number(counts.commands));
        self->m_agents->setText(QString::number(counts.agents));
    });
}
