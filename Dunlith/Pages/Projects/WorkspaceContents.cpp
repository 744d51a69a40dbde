#include "Pages/Projects/WorkspaceContents.h"

#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Memory/SessionSummary.h"
#include "Pages/Projects/ActivityRow.h"
#include "DesignSystem/Components/AdaptiveGridLayout.h"
#include "Pages/Projects/PathLabel.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/TaskRow.h"
#include "Pages/Projects/TextLabel.h"
#include "Pages/Projects/WorkspaceBlocks.h"
#include "Platform/FileReveal.h"
#include "Projects/ProjectFiles.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>

using namespace WorkspaceBlocks;

namespace {

QWidget *description(const KelvoProject &project)
{
    if (project.summary.isEmpty())
        return wrappedLabel(QCoreApplication::translate("ProjectWorkspace", "No description yet — add one in Settings."), KelvoFont::body(), KelvoColor::textTertiary());
    return wrappedLabel(project.summary, KelvoFont::body(), KelvoColor::textSecondary());
}

QWidget *activeTasks(ProjectWorkspace &workspace)
{
    const QList<KelvoNode> tasks = workspace.memory().activeTasks(5);
    if (tasks.isEmpty())
        return muted(QCoreApplication::translate("ProjectWorkspace", "No open tasks."));
    QList<QWidget *> rows;
    for (const KelvoNode &task : tasks)
        rows.append(new TaskRow(workspace.kelvo(), task));
    return column(rows, 8);
}

QWidget *recentChanges(const ProjectMemory &memory)
{
    if (memory.activity.isEmpty())
        return muted(QCoreApplication::translate("ProjectWorkspace", "No activity yet."));
    QList<QWidget *> rows;
    for (const KelvoActivity &activity : memory.activity.mid(0, 6))
        rows.append(new ActivityRow(activity));
    return column(rows, 8);
}

QWidget *lastSession(const ProjectMemory &memory)
{
    if (memory.sessions.isEmpty())
        return muted(QCoreApplication::translate("ProjectWorkspace", "No AI session recorded yet. Run /set in a conversation."));
    return new SessionSummary(memory.sessions.first());
}

// A row of the files list, with a line above every row but the first.
class FileRow : public QWidget
{
public:
    FileRow(const KelvoStore::KnownFile &file, const std::optional<QString> &rootPath, bool dividerAbove)
        : m_divider(dividerAbove)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 8, 16, 8);
        layout->setSpacing(12);
        layout->addWidget(new SymbolView(u"doc.text"_symbol, 12, SymbolImage::Weight::Regular, KelvoColor::textTertiary()));
        layout->addWidget(new PathLabel(file.path, KelvoFont::mono(), KelvoColor::textPrimary()), 1);
        layout->addWidget(textLabel(file.source, KelvoFont::caption(), KelvoColor::textTertiary()));
        KelvoLabel *time = textLabel(KelvoFormat::relative(file.lastTouched), KelvoFont::caption(), KelvoColor::textTertiary());
        time->setFixedWidth(110);
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(time);
        auto *reveal = new IconButton(u"arrow.up.right.square"_symbol,
                                      QCoreApplication::translate("ProjectWorkspace", "Show in Files"),
                                      {.size = KelvoControlSize::Small});
        reveal->setObjectName(QStringLiteral("revealFile"));
        layout->addWidget(reveal);
        if (const std::optional<QString> resolved = ProjectFiles::resolved(file.path, rootPath)) {
            QObject::connect(reveal, &IconButton::clicked, reveal, [path = *resolved] { FileReveal::reveal(path); });
        } else {
            // A file not on disk keeps the button's room, so every row has one height and
            // one column for its time.
            QSizePolicy keepRoom = reveal->sizePolicy();
            keepRoom.setRetainSizeWhenHidden(true);
            reveal->setSizePolicy(keepRoom);
            reveal->hide();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_divider)
            QPainter(this).fillRect(QRect(0, 0, width(), 1), KelvoColor::borderSecondary().color());
    }

private:
    bool m_divider;
};

} // namespace

namespace WorkspaceContents {

QWidget *overview(ProjectWorkspace &workspace)
{
    const ProjectMemory &memory = workspace.memory();
    auto *grid = new QWidget;
    auto *layout = new AdaptiveGridLayout(320, 16, grid);
    layout->addWidget(section(QCoreApplication::translate("ProjectWorkspace", "Description"), u"text.alignleft"_symbol, description(workspace.project())));
    layout->addWidget(section(QCoreApplication::translate("ProjectWorkspace", "Architecture"), u"square.3.layers.3d"_symbol,
                              compactNodes(memory.nodesOf({NodeKind::Architecture, NodeKind::Module}),
                                           QCoreApplication::translate("ProjectWorkspace", "Nothing recorded yet."))));
    layout->addWidget(section(QCoreApplication::translate("ProjectWorkspace", "Active tasks"), u"checklist"_symbol, activeTasks(workspace)));
    layout->addWidget(section(QCoreApplication::translate("ProjectWorkspace", "Important knowledge"), u"checkmark.seal"_symbol,
                              compactNodes(memory.importantKnowledge(), QCoreApplication::translate("ProjectWorkspace", "No verified decisions yet."))));
    layout->addWidget(section(QCoreApplication::translate("ProjectWorkspace", "Recent changes"), u"clock.arrow.circlepath"_symbol, recentChanges(memory)));
    layout->addWidget(section(QCoreApplication::translate("ProjectWorkspace", "Last session"), u"bubble.left.and.text.bubble.right"_symbol, lastSession(memory)));
    return grid;
}

QWidget *architecture(ProjectWorkspace &workspace)
{
    return nodeList(workspace.memory().nodesOf({NodeKind::Architecture, NodeKind::Module}),
                    QCoreApplication::translate("ProjectWorkspace", "No architecture recorded yet. Run /setup, or ask an AI to record the architecture with "
                       "kelvo_remember."));
}

QWidget *sessions(ProjectWorkspace &workspace)
{
    const QList<KelvoSession> &sessions = workspace.memory().sessions;
    if (sessions.isEmpty())
        return muted(QCoreApplication::translate("ProjectWorkspace", "No sessions yet. An AI records one with kelvo_log_session at the end of /set."));
    QList<QWidget *> cards;
    for (const KelvoSession &session : sessions)
        cards.append(kelvoSurface(new SessionSummary(session), 14, KelvoColor::surface(), 16));
    return column(cards, 12);
}

QWidget *graph(ProjectWorkspace &workspace)
{
    const qsizetype count = workspace.memory().nodes.size();
    auto *state = new EmptyState(u"circle.hexagongrid"_symbol, QCoreApplication::translate("ProjectWorkspace", "Knowledge Graph"),
                                 KelvoFormat::counted(count,
                                                      QCoreApplication::translate("ProjectWorkspace", "This project's %1 memory and its links, in 3D, are on the Knowledge Graph page."),
                                                      QCoreApplication::translate("ProjectWorkspace", "This project's %1 memories and their links, in 3D, are on the Knowledge Graph page.")));
    return kelvoSurface(state, 14, KelvoColor::surface(), 16);
}

QWidget *files(ProjectWorkspace &workspace)
{
    const QList<KelvoStore::KnownFile> &files = workspace.memory().files;
    if (files.isEmpty())
        return muted(QCoreApplication::translate("ProjectWorkspace", "No files recorded yet. Files appear when an AI logs a session with the files it changed."));
    auto *surface = new KelvoSurface(14, KelvoColor::surface(), std::nullopt);
    surface->contentLayout()->setSpacing(0);
    bool first = true;
    for (const KelvoStore::KnownFile &file : files) {
        surface->contentLayout()->addWidget(new FileRow(file, workspace.project().rootPath, !first));
        first = false;
    }
    return surface;
}

} // namespace WorkspaceContents
