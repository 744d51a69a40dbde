/*
 * Chooses once, in the constructor, between a single error line and the full set of rows,
 * depending on whether the hub has a store. With a store, the three count labels start empty and
 * are filled from the hub's counts, at once and again at each countsChanged. The last change, the
 * path and the size are read only while the rows are built.
 */
#include "Pages/Settings/MemorySettings.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Settings/FileSizeText.h"
#include "Pages/Settings/LastMemoryChange.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsForm.h"
#include "Platform/FileReveal.h"


MemorySettings::MemorySettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
{
    SettingsForm *form = SettingsForm::filling(this);
    KelvoHub *kelvo = environment.kelvo;
    // After this return the count labels stay null and countsChanged is not connected, so
    // showCounts, which uses the labels and the hub unchecked, can't run.
    if (!kelvo || !kelvo->store()) {
        buildUnavailable(form);
        return;
    }
    buildFacts(form);
    connect(kelvo, &KelvoHub::countsChanged, this, &MemorySettings::showCounts);
    kelvo->refreshCounts();
    // Shows the counts the hub holds now, so the rows aren't left blank if the refresh hasn't
    // emitted countsChanged.
    showCounts();
}

void MemorySettings::buildUnavailable(SettingsForm *form)
{
    // The hub's own reason comes first; the general sentence stands in when there is no hub or it
    // gives none.
    const std::optional<QString> reason = m_environment.kelvo ? m_environment.kelvo->openError() : std::nullopt;
    auto *text = captionText(reason.value_or(tr("The memory isn't available.")), KelvoColor::error());
    text->setObjectName(QStringLiteral("memoryUnavailable"));
    form->addBlock()->addRow(text);
}

void MemorySettings::buildFacts(SettingsForm *form)
{
    SettingsBlock *memory = form->addBlock(tr("Memory"));
    m_projects = memory->addValueRow(tr("Projects"), QString());
    m_memories = memory->addValueRow(tr("Memories"), QString());
    m_sessions = memory->addValueRow(tr("Sessions"), QString());
    memory->addValueRow(tr("Last change"), lastMemoryChangeText(m_environment.kelvo));
    memory->addRow(new OpenPageButton(tr("Open Memory…"), AppDestination::memory, m_environment.shell,
                                      m_environment.actions));

    const QString file = m_environment.kelvo->store()->path();
    SettingsBlock *storage = form->addBlock(tr("Storage"));
    storage->addPathRow(tr("File"), file);
    // In write-ahead mode SQLite keeps recent commits in the "-wal" file until a checkpoint, so
    // the main file alone could look too small.
    storage->addValueRow(tr("Size"), fileSize({file, file + QStringLiteral("-wal")}));
    auto *reveal = new KelvoButton(tr("Show in Files"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    // The path is captured by value, so a click needs neither the hub nor the store.
    connect(reveal, &QAbstractButton::clicked, this, [file] { FileReveal::reveal(file); });
    storage->addRow(reveal);
    storage->setFooter(tr("One SQLite file, shared with the kelvo-mcp server your AI clients run. Back it up in "
                          "Backup & Restore."));
}

void MemorySettings::showCounts()
{
    const KelvoStore::Counts &counts = m_environment.kelvo->counts();
    m_projects->setText(KelvoFormat::integer(counts.projects));
    m_memories->setText(KelvoFormat::integer(counts.nodes));
    m_sessions->setText(KelvoFormat::integer(counts.sessions));
}
