#pragma once

class ProjectWorkspace;
class QWidget;

// The tabs of the workspace that only show its loaded state, built afresh each time.
namespace WorkspaceContents {

// Six cards: description, architecture, active tasks, important knowledge, recent changes
// and the last session.
QWidget *overview(ProjectWorkspace &workspace);
QWidget *architecture(ProjectWorkspace &workspace);
QWidget *sessions(ProjectWorkspace &workspace);
QWidget *graph(ProjectWorkspace &workspace);
// One row per file the project touched, with "Show in Files" for those on disk now.
QWidget *files(ProjectWorkspace &workspace);

} // namespace WorkspaceContents
