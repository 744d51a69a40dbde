/*
 * Builds a scrolling pane of fixed width that describes one extension and offers the actions its
 * kind allows. The constructor stacks the sections made by header, facts, configuration and
 * actions, which read the pane's own copy of the item. Nothing here updates the texts afterwards,
 * so a changed item needs a new pane. Opening and revealing files go through the callbacks passed
 * in, closing and removing are only signalled, and switching a plugin or the hooks runs through
 * runSwitch, which reports the outcome with the changed signal.
 */
#include "Pages/Extensions/ExtensionDetail.h"

#include "DesignSystem/Components/ButtonHold.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Extensions/ExtensionCatalog.h"
#include "Platform/QueuedResult.h"
#include "Pages/Extensions/ExtensionSymbols.h"
#include "Pages/Extensions/PageText.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A caption on the left and its value on the right, for one line of the facts box.
QWidget *row(const QString &label, const QString &value)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(plainText(label, KelvoFont::caption(), KelvoColor::textTertiary()));
    // The value, right-aligned, takes all the room the label leaves.
    KelvoLabel *shown = plainText(value, KelvoFont::caption(), KelvoColor::textPrimary());
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With Ignored the value's text does not count towards the width the row asks for. A long
    // value would otherwise push the content beyond the pane's fixed width.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(shown, 1);
    return line;
}

QFont monospaced()
{
    QFont font = KelvoFont::mono();
    font.setPixelSize(11);
    return font;
}

// Dereferences the path, so it may only be called for an item that has one. A skill counts by its
// kind, because its path is a folder with no telling suffix. For the rest the suffix decides, in
// lower case only: "hooks.json" passes, "run.sh" does not.
bool opensAsFile(const ExtensionItem &item)
{
    const QString suffix = QFileInfo(*item.path).suffix();
    return item.kind == ExtensionKind::skill || suffix == QLatin1String("json") || suffix == QLatin1String("md");
}

} // namespace

// The scopes passed in serve only to build the buttons. currentScopes is kept and called at each
// press, so an edit works with the scopes of that moment and not with those from when the pane was
// opened.
ExtensionDetail::ExtensionDetail(const ExtensionItem &item, const ExtensionScopes &scopes,
                                 std::function<ExtensionScopes()> currentScopes, ExtensionFileActions files,
                                 QWidget *parent)
    : QScrollArea(parent)
    , m_item(item)
    , m_currentScopes(std::move(currentScopes))
    , m_files(std::move(files))
{
    setFixedWidth(paneWidth);
    // The content takes the viewport's width, which the wrapping texts need to break at the pane's
    // edge; there is no horizontal bar to reach anything beyond it.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollFocus::attach(this, item.name);

    auto *content = new KelvoSurface(0, KelvoColor::surface(), 16);
    QVBoxLayout *column = content->contentLayout();
    column->setSpacing(16);
    column->addWidget(header());
    KelvoLabel *name = wrappedText(item.name, KelvoFont::h3(), KelvoColor::textPrimary());
    column->addWidget(name);

    auto *state = new QHBoxLayout;
    state->setSpacing(8);
    state->addWidget(item.enabled ? new StatusIndicator(tr("Enabled"), KelvoTone::success)
                                  : new StatusIndicator(tr("Disabled"), KelvoTone::neutral));
    if (item.managedByKelvo)
        state->addWidget(new Badge(tr("Installed by Kelvo AI"), KelvoTone::accent));
    state->addStretch(1);
    column->addLayout(state);

    if (!item.description.isEmpty())
        column->addWidget(wrappedText(item.description, KelvoFont::bodySmall(), KelvoColor::textSecondary()));
    column->addWidget(facts());
    // Skipped when there are no details, as the section would be a heading with nothing under it.
    if (!item.details.isEmpty())
        column->addWidget(configuration());
    column->addWidget(actions(scopes));
    // Takes the height left over in a tall pane, so that the sections are not spread apart.
    column->addStretch(1);
    // The scroll area takes ownership of the content, which is complete with its layout by now.
    setWidget(content);
}

// The edit runs off the window's thread; the switch is held until it is done, keeping the
// keyboard where the user pressed.
void ExtensionDetail::runSwitch(const std::function<QFuture<ExtensionActions::Outcome>()> &edit)
{
    // A press while an edit is still running ends here, so the pane never has two of its edits
    // under way at once.
    if (ButtonHold::isHeld(m_switch))
        return;
    // Held before edit() is called in the next statement, so the button is already blocked when
    // the work starts.
    ButtonHold::hold(m_switch);
    whenFinished(this, edit(), [this](QFuture<ExtensionActions::Outcome> done) {
        // Released before the signal goes out. A slot may answer by replacing this pane, and after
        // the emit nothing touches the button or the pane again.
        ButtonHold::release(m_switch);
        // Sent whatever the outcome says, so the receiver has to look into it to tell success from
        // failure.
        emit changed(done.result());
    });
}

// Also creates the close button. It only emits closeRequested; hiding or deleting the pane is up
// to whoever listens.
QWidget *ExtensionDetail::header()
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolView(kindSymbol(m_item.kind), 11, SymbolImage::Weight::Medium, KelvoColor::textTertiary()));
    KelvoLabel *kind = plainText(singular(m_item.kind), KelvoFont::metadata(), KelvoColor::textTertiary());
    kind->setUppercase(true, 0.5);
    layout->addWidget(kind);
    layout->addStretch(1);
    m_close = new IconButton(QStringLiteral("xmark"), tr("Close details"), {.size = KelvoControlSize::Small});
    connect(m_close, &IconButton::clicked, this, &ExtensionDetail::closeRequested);
    layout->addWidget(m_close);
    return line;
}

// Client and account are always listed. Version and last update get a row only when known, so
// there are no rows with empty values.
QWidget *ExtensionDetail::facts()
{
    auto *box = new KelvoSurface(10, KelvoColor::surface(), 12);
    box->contentLayout()->setSpacing(6);
    box->contentLayout()->addWidget(row(tr("Client"), m_item.client));
    box->contentLayout()->addWidget(row(tr("Account"), m_item.scope));
    if (m_item.version)
        box->contentLayout()->addWidget(row(tr("Version"), *m_item.version));
    if (m_item.updated)
        box->contentLayout()->addWidget(row(tr("Last updated"), KelvoFormat::dayTime(*m_item.updated)));
    return box;
}

// Each detail is a pair of its own, label above value, with 1 pixel inside the pair and 8 between
// pairs. That spacing shows which value belongs to which label. The values wrap, so long ones are
// shown in full.
QWidget *ExtensionDetail::configuration()
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sectionHeading(tr("Configuration")));
    for (const ExtensionItem::Detail &detail : m_item.details) {
        auto *entry = new QVBoxLayout;
        entry->setSpacing(1);
        entry->addWidget(plainText(detail.label, KelvoFont::caption(), KelvoColor::textTertiary()));
        entry->addWidget(wrappedText(detail.value, monospaced(), KelvoColor::textPrimary()));
        layout->addLayout(entry);
    }
    return section;
}

// The buttons depend on the item's kind, on whether its scope is found and on whether it has a
// path. The plugin and hook branches both assign m_switch; an item has one kind, so at most one of
// them runs and runSwitch has a single button to hold.
QWidget *ExtensionDetail::actions(const ExtensionScopes &scopes)
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The switches are offered only when the item's key leads to a scope here. Without one, the
    // plugin or hook is still described but cannot be switched.
    const std::optional<CodeScope> codeScope = scopes.codeScope(m_item.scopeKey);

    if (m_item.kind == ExtensionKind::plugin && codeScope) {
        m_switch = new KelvoButton(m_item.enabled ? tr("Disable plugin") : tr("Enable plugin"),
                                   KelvoButtonKind::Secondary, KelvoControlSize::Regular);
        m_switch->setFullWidth(true);
        // The inner lambda is called by runSwitch and not here, so a press that is turned away
        // never starts the edit or asks for the scopes.
        connect(m_switch, &KelvoButton::clicked, this,
                [this] { runSwitch([this] { return ExtensionActions::switchPlugin(m_item, m_currentScopes()); }); });
        layout->addWidget(m_switch);
    }
    if (m_item.kind == ExtensionKind::hook && codeScope) {
        // The scan read settings.json for the item: its hooks are disabled exactly when all are.
        const auto hooks = m_item.enabled ? ExtensionCatalog::HooksState::enabled
                                          : ExtensionCatalog::HooksState::disabled;
        // The label names the opposite of the present state: with hooks enabled it offers to turn
        // them all off.
        m_switch = new KelvoButton(hooks == ExtensionCatalog::HooksState::disabled
                                       ? tr("Turn hooks back on")
                                       : tr("Turn off all hooks for this account"),
                                   KelvoButtonKind::Secondary, KelvoControlSize::Regular);
        m_switch->setFullWidth(true);
        connect(m_switch, &KelvoButton::clicked, this,
                [this, hooks] {
                    // hooks is the state the label was built from, the one being left and not the
                    // one wanted. It is captured by value because the local is gone when the
                    // button is pressed.
                    runSwitch([this, hooks] { return ExtensionActions::switchHooks(m_item, hooks, m_currentScopes()); });
                });
        layout->addWidget(m_switch);
        layout->addWidget(wrappedText(tr("Claude Code has no per-hook switch: edit settings.json to change a single hook."),
                                  KelvoFont::caption(), KelvoColor::textTertiary()));
    }
    // Both file buttons exist only inside this test, which is why their handlers can dereference
    // the path unchecked.
    if (m_item.path) {
        auto *files = new QHBoxLayout;
        files->setSpacing(8);
        m_reveal = new KelvoButton(tr("Show in Files"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
        m_reveal->setSymbol(QStringLiteral("folder"));
        connect(m_reveal, &KelvoButton::clicked, this, [this] { m_files.reveal(*m_item.path); });
        files->addWidget(m_reveal);
        if (opensAsFile(m_item)) {
            m_open = new KelvoButton(tr("Open"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
            m_open->setSymbol(QStringLiteral("square.and.pencil"));
            connect(m_open, &KelvoButton::clicked, this, [this] {
                // The folder of a skill is turned into the file within it: "skills/notes" opens
                // "skills/notes/SKILL.md". Other items open at their path as it is, while the
                // reveal button shows the folder itself.
                m_files.open(m_item.kind == ExtensionKind::skill ? *m_item.path + QStringLiteral("/SKILL.md")
                                                                  : *m_item.path);
            });
            files->addWidget(m_open);
        }
        files->addStretch(1);
        layout->addLayout(files);
    }
    // Kinds outside this list, such as plugins and hooks, get no Remove button; those two have the
    // switch above instead.
    const QList<ExtensionKind> removable {ExtensionKind::skill, ExtensionKind::command, ExtensionKind::agent,
                                          ExtensionKind::mcpServer};
    if (removable.contains(m_item.kind)) {
        m_remove = new KelvoButton(tr("Remove"), KelvoButtonKind::Destructive, KelvoControlSize::Small);
        m_remove->setSymbol(QStringLiteral("trash"));
        // Nothing is deleted here. The press is passed on as a signal, and the receiver decides
        // what follows.
        connect(m_remove, &KelvoButton::clicked, this, &ExtensionDetail::removeRequested);
        auto *line = new QHBoxLayout;
        line->addWidget(m_remove);
        line->addStretch(1);
        layout->addLayout(line);
    }
    return section;
}
