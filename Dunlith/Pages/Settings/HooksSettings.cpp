/*
 * Shows one switch per scope and keeps it in step with the settings files. Both reload() and set()
 * hand a future to run(), which passes the finished reading to apply(); that rebuilds the rows
 * when the scopes have changed and otherwise updates them in place. Two counters are shared
 * between runs: m_generation marks the newest one, and m_pending holds the switches until none is
 * left, when settled() is emitted.
 */
#include "Pages/Settings/HooksSettings.h"

#include "Base/KelvoError.h"
#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Extensions/ExtensionScopes.h"
#include "Platform/QueuedResult.h"
#include "Pages/Settings/OpenPageButton.h"
#include "Pages/Settings/SettingsForm.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The layout is constructed on the holder, so m_rowsHolder must stay declared before m_rowsLayout
// in the class.
HooksSettings::HooksSettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_rowsHolder(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_rowsHolder))
    , m_error(captionText(QString(), KelvoColor::error()))
{
    SettingsForm *form = SettingsForm::filling(this);

    SettingsBlock *block = form->addBlock(tr("Run hooks"));
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(10);
    block->addRow(m_rowsHolder);
    m_error->setVisible(false);
    block->addRow(m_error);
    block->setFooter(tr("Sets disableAllHooks in that account's settings.json (a backup is kept next to it). Takes "
                        "effect in new Claude Code sessions. Claude Code has no per-hook switch."));
    form->addBlock()->addRow(new OpenPageButton(tr("See hooks in Extensions…"), AppDestination::extensions,
                                                environment.shell, environment.actions));
    reload();
}

QString HooksSettings::countText(int count)
{
    return KelvoFormat::counted(count, tr("%1 hook"), tr("%1 hooks"));
}

// Asked afresh for each run, so a change in the accounts shows with the next reading. Without a
// manager only the default scope is listed.
QList<CodeScope> HooksSettings::currentScopes() const
{
    return m_environment.manager ? ExtensionScopes::current(*m_environment.manager).code
                                 : QList<CodeScope> {CodeScope::defaultScope()};
}

void HooksSettings::reload()
{
    run(HookSwitch::check(currentScopes()));
}

void HooksSettings::set(const CodeScope &scope, bool runHooks)
{
    // The result is a reading like the one from reload(), so the rows end up showing what it
    // reports and not merely what was pressed.
    run(HookSwitch::setAndCheck(scope, runHooks, currentScopes()));
}

// The newest run's reading wins; the switches wait until every run is done.
void HooksSettings::run(QFuture<HookSwitch::Reading> work)
{
    // Two runs started back to back get generations 1 and 2 and bring m_pending to 2. If the first
    // ends last, its 1 no longer equals m_generation and its reading is dropped, yet it still
    // lowers m_pending to 0 and so releases the switches.
    const quint64 generation = ++m_generation;
    ++m_pending;
    setBusy(true);
    whenFinished(this, std::move(work), [this, generation](QFuture<HookSwitch::Reading> done) {
        // Lowered before apply(), because rebuildRows() asks isBusy(): rows built by the last run
        // start free, while rows built with an older run still going start held.
        --m_pending;
        if (generation == m_generation)
            apply(done.result());
        if (m_pending == 0) {
            setBusy(false);
            emit settled();
        }
    });
}

void HooksSettings::apply(const HookSwitch::Reading &reading)
{
    // No value leaves the error line as it was, an empty text hides it, and any other text shows
    // it.
    if (reading.switchFailure) {
        m_error->setText(*reading.switchFailure);
        m_error->setVisible(!reading.switchFailure->isEmpty());
    }
    const QList<HookSwitch> &switches = reading.switches;
    // The sizes are compared first, so the loop cannot read past the end of m_rows. The same
    // folders in another order count as a change too.
    bool sameScopes = switches.size() == m_rows.size();
    for (qsizetype i = 0; sameScopes && i < switches.size(); ++i)
        sameScopes = switches.at(i).scope.configDirectory == m_rows.at(i).configDirectory;
    if (!sameScopes)
        rebuildRows(switches);
    for (qsizetype i = 0; i < switches.size(); ++i) {
        // An unblocked setChecked() would emit toggled, and the handler would call set() for a
        // value that was only read.
        const QSignalBlocker quiet(m_rows.at(i).toggle);
        m_rows.at(i).toggle->setChecked(switches.at(i).runs);
        // A file that cannot be read says so, instead of counting no hooks.
        const std::optional<QString> &unreadable = switches.at(i).unreadable;
        m_rows.at(i).count->setText(unreadable.value_or(countText(switches.at(i).count)));
        m_rows.at(i).count->setColor(unreadable ? KelvoColor::error() : KelvoColor::textSecondary());
    }
}

// Held rather than disabled: the switch just turned keeps the keyboard.
void HooksSettings::setBusy(bool busy)
{
    for (const Row &row : std::as_const(m_rows)) {
        if (busy)
            ButtonHold::hold(row.toggle);
        else
            ButtonHold::release(row.toggle);
    }
}

void HooksSettings::rebuildRows(const QList<HookSwitch> &switches)
{
    // Later: the switch that asked for this reload may be among them.
    for (const Row &old : std::as_const(m_rows)) {
        // The toggle's parent is the whole row widget, so its labels go with it. It is hidden at
        // once because the deletion waits for the event loop.
        old.toggle->parentWidget()->hide();
        old.toggle->parentWidget()->deleteLater();
    }
    m_rows.clear();
    for (const HookSwitch &entry : switches) {
        auto *row = new QWidget(m_rowsHolder);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new KelvoLabel(entry.scope.label, KelvoFont::body(), KelvoColor::textPrimary(), row));
        auto *count = new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::textSecondary(), row);
        count->setWrapping(true);
        texts->addWidget(count);
        line->addLayout(texts, 1);
        auto *toggle = new KelvoToggle(QString(), {.on = entry.runs}, row);
        toggle->setAccessibleName(entry.scope.label);
        if (isBusy())
            ButtonHold::hold(toggle);
        line->addWidget(toggle, 0, Qt::AlignRight | Qt::AlignVCenter);
        // Copied for the handler, which runs long after the reading that holds this entry is gone.
        const CodeScope scope = entry.scope;
        connect(toggle, &QAbstractButton::toggled, this, [this, scope, toggle](bool on) {
            // Turned by assistive technology's action while held: it waits, as a click does.
            if (ButtonHold::isHeld(toggle)) {
                const QSignalBlocker quiet(toggle);
                // The toggle has already changed when the signal arrives, so !on restores its
                // earlier position; the blocker keeps that from entering this handler again.
                toggle->setChecked(!on);
                return;
            }
            set(scope, on);
        });
        m_rowsLayout->addWidget(row);
        m_rows.append({entry.scope.configDirectory, toggle, count});
    }
}

// The pointer leads into m_rows and is valid only until the rows are next rebuilt, so use it at
// once and do not keep it.
const HooksSettings::Row *HooksSettings::row(const QString &configDirectory) const
{
    for (const Row &candidate : m_rows) {
        if (candidate.configDirectory == configDirectory)
            return &candidate;
    }
    return nullptr;
}

KelvoToggle *HooksSettings::switchFor(const QString &configDirectory) const
{
    const Row *found = row(configDirectory);
    return found ? found->toggle : nullptr;
}

QString HooksSettings::countFor(const QString &configDirectory) const
{
    const Row *found = row(configDirectory);
    return found ? found->count->text() : QString();
}
