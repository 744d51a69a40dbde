#include "Pages/Projects/TasksTab.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/TaskRow.h"
#include "Pages/Projects/TextLabel.h"
#include "Pages/Projects/WorkspaceBlocks.h"
#include "Base/KelvoError.h"
#include "Base/SpacesAndTabs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TasksTab::TasksTab(ProjectWorkspace &workspace, QWidget *parent)
    : WorkspaceTab(workspace, parent)
    , m_field(new TextInput(tr("Add a task…")))
    , m_add(new KelvoButton(tr("Add"), KelvoButtonKind::Secondary, KelvoControlSize::Regular))
    , m_error(wrappedLabel(QString(), KelvoFont::caption(), KelvoColor::error()))
{
    auto *entry = new QWidget;
    auto *entryLayout = new QVBoxLayout(entry);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_field, 1);
    row->addWidget(m_add);
    entryLayout->addLayout(row);
    m_error->hide();
    entryLayout->addWidget(m_error);
    tabLayout()->addWidget(entry);

    connect(m_field, &TextInput::textChanged, this, &TasksTab::updateAddEnabled);
    connect(m_field, &TextInput::submitted, this, &TasksTab::addTask);
    connect(m_add, &KelvoButton::clicked, this, &TasksTab::addTask);
    updateAddEnabled();
}

void TasksTab::updateAddEnabled()
{
    m_add->setEnabled(!trimmedOfSpacesAndTabs(m_field->text()).isEmpty());
}

void TasksTab::refresh()
{
    if (workspace().memory().nodesOf({NodeKind::Task}).isEmpty()) {
        setBody(WorkspaceBlocks::muted(tr("No tasks yet. AIs add them with kelvo_remember, or add one above.")));
        return;
    }
    QList<QWidget *> groups;
    const struct
    {
        const char *title;
        TaskStatus status;
    } order[] = {{QT_TR_NOOP("In progress"), TaskStatus::InProgress},
                 {QT_TR_NOOP("Open"), TaskStatus::Open},
                 {QT_TR_NOOP("Done"), TaskStatus::Done}};
    for (const auto &entry : order) {
        if (QWidget *shown = group(tr(entry.title), entry.status))
            groups.append(shown);
    }
    setBody(WorkspaceBlocks::column(groups, 16));
}

QWidget *TasksTab::group(const QString &title, TaskStatus status)
{
    const QList<KelvoNode> tasks = workspace().memory().tasksWith(status);
    if (tasks.isEmpty())
        return nullptr;
    auto *rows = new KelvoSurface(14, KelvoColor::surface(), 8);
    rows->contentLayout()->setSpacing(0);
    ProjectWorkspace &owner = workspace();
    for (const KelvoNode &task : tasks) {
        auto *row = new TaskRow(owner.kelvo(), task);
        row->setContentsMargins(16, 6, 16, 6);
        rows->contentLayout()->addWidget(row);
    }
    KelvoLabel *heading = textLabel(title, KelvoFont::metadata(), KelvoColor::textTertiary());
    heading->setUppercase(true);
    return WorkspaceBlocks::column({heading, rows}, 8);
}

void TasksTab::addTask()
{
    const QString title = trimmedOfSpacesAndTabs(m_field->text());
    KelvoHub *hub = workspace().kelvo();
    if (title.isEmpty() || !hub || !hub->store())
        return;
    m_error->hide();
    // Written in the background; the workspace lists it once written.
    const QFuture<void> added = hub->write({tr("The task “%1” was not added.").arg(title), this},
                                           [projectId = workspace().project().id, title](KelvoStore &store) {
        store.remember(std::nullopt, projectId, NodeKind::Task, title, QString(), Reliability::Verified, std::nullopt,
                       KelvoStore::writerIdentity);
    });
    whenFinished(this, added, [this, title](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (const std::exception &error) {
            m_error->setText(errorText(error));
            m_error->show();
            return;
        }
        // What was typed meanwhile stays.
        if (trimmedOfSpacesAndTabs(m_field->text()) == title)
            m_field->setText(QString());
    });
}
