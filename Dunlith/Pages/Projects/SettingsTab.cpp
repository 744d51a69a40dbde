/*
 * Edits a project's name, description and status as drafts held by the workspace, and saves or
 * re-scans through writes on the hub. Each edit goes into the drafts at once, and fillFromDrafts()
 * brings the drafts back into the fields with m_filling set, so that this doesn't echo. save() and
 * rescan() both pass a closure to runReporting(), which shows its toast or its error. The closures
 * run on the writer's thread, so they carry copies of the drafts and the project and leave the
 * workspace alone.
 */
#include "Pages/Projects/SettingsTab.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "KelvoCore/ProjectScanner.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Projects/ProjectWorkspace.h"
#include "Pages/Projects/TextLabel.h"
#include "Pages/Projects/WorkspaceBlocks.h"
#include "Base/KelvoError.h"
#include "Base/SpacesAndTabs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>


namespace {

Q_LOGGING_CATEGORY(lcSettings, "ai.kelvo.projects")

KelvoOptions statusOptions()
{
    // The first string of each pair is the status as stored and stays untranslated: ProjectsPage
    // counts active projects by comparing with that word.
    return {{QStringLiteral("active"), SettingsTab::tr("Active")},
            {QStringLiteral("inactive"), SettingsTab::tr("Inactive")},
            {QStringLiteral("archived"), SettingsTab::tr("Archived")}};
}

QWidget *labelled(const QString &label, QWidget *content)
{
    QWidget *box = WorkspaceBlocks::column({textLabel(label, KelvoFont::metadata(), KelvoColor::textSecondary()), content}, 8);
    // Applied to the whole box because the field may sit deeper, as the status select does in its
    // row.
    KelvoFieldChrome::labelFieldsIn(box, label);
    return box;
}

} // namespace

SettingsTab::SettingsTab(ProjectWorkspace &owner, QWidget *parent)
    : WorkspaceTab(owner, parent)
    , m_name(new TextInput(tr("Project name")))
    , m_summary(new TextArea(tr("What the project is."), 64))
    , m_status(new KelvoSelect(tr("Status"), statusOptions()))
{
    tabLayout()->addWidget(form());
    tabLayout()->addWidget(actions());
    // Filled before the signals are connected, so that opening the tab writes nothing into the
    // drafts.
    fillFromDrafts();

    connect(m_name, &TextInput::textChanged, this, [this](const QString &text) {
        if (m_filling)
            return;
        // The drafts are replaced as a whole, so the current ones are taken first to keep the
        // other two fields.
        ProjectWorkspace::Drafts drafts = workspace().drafts();
        drafts.name = text;
        workspace().setDrafts(drafts);
    });
    connect(m_summary, &TextArea::textChanged, this, [this](const QString &text) {
        if (m_filling)
            return;
        ProjectWorkspace::Drafts drafts = workspace().drafts();
        drafts.summary = text;
        workspace().setDrafts(drafts);
    });
    connect(m_status, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        // An invalid value means that nothing is selected; it would otherwise turn into an empty
        // status in the drafts.
        if (m_filling || !value.isValid())
            return;
        ProjectWorkspace::Drafts drafts = workspace().drafts();
        drafts.status = value.toString();
        workspace().setDrafts(drafts);
    });
}

QWidget *SettingsTab::form()
{
    m_status->setFixedWidth(160);
    m_save = new KelvoButton(tr("Save"), KelvoButtonKind::Primary, KelvoControlSize::Regular);
    connect(m_save, &KelvoButton::clicked, this, &SettingsTab::save);
    auto *saveRow = new QWidget;
    auto *saveLayout = new QHBoxLayout(saveRow);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    saveLayout->addStretch(1);
    saveLayout->addWidget(m_save);
    auto *statusRow = new QWidget;
    auto *statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addWidget(m_status);
    statusLayout->addStretch(1);
    QWidget *fields = WorkspaceBlocks::column({labelled(tr("Name"), m_name), labelled(tr("Description"), m_summary),
                                               labelled(tr("Status"), statusRow), saveRow},
                                              12);
    return kelvoSurface(fields, 14, KelvoColor::surface(), 16);
}

QWidget *SettingsTab::actions()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_rescan = new KelvoButton(tr("Re-scan folder"), KelvoButtonKind::Secondary, KelvoControlSize::Regular);
    connect(m_rescan, &KelvoButton::clicked, this, &SettingsTab::rescan);
    layout->addWidget(m_rescan);
    layout->addStretch(1);
    m_delete = new KelvoButton(tr("Delete project…"), KelvoButtonKind::Destructive, KelvoControlSize::Regular);
    // The workspace takes over the deletion, so it doesn't pass through runReporting() here.
    connect(m_delete, &KelvoButton::clicked, this, [this] { workspace().confirmDelete(); });
    layout->addWidget(m_delete);
    return row;
}

// Copies the drafts into the fields. While m_filling is set the change handlers return early;
// otherwise filling one field would replace the drafts in the middle of the copying.
void SettingsTab::fillFromDrafts()
{
    const ProjectWorkspace::Drafts &drafts = workspace().drafts();
    m_filling = true;
    // Text that already matches isn't set again, so that a refresh while the user types doesn't
    // disturb the cursor.
    if (m_name->text() != drafts.name)
        m_name->setText(drafts.name);
    if (m_summary->text() != drafts.summary)
        m_summary->setText(drafts.summary);
    m_status->setSelection(drafts.status);
    m_filling = false;
}

void SettingsTab::refresh()
{
    fillFromDrafts();
    const std::optional<QString> &root = workspace().project().rootPath;
    // Hidden when the project has no folder or the folder is gone. The disk is looked at only on a
    // refresh, so a folder removed later leaves the button until the next one.
    m_rescan->setVisible(root && QFileInfo::exists(*root));
}

void SettingsTab::save()
{
    // Taken as copies at the click: what is typed while the write waits isn't part of this save.
    const ProjectWorkspace::Drafts drafts = workspace().drafts();
    const KelvoProject project = workspace().project();
    // The projects page reads the project again once it is written.
    runReporting(tr("Couldn't save the project"), [drafts, id = project.id](KelvoStore &store) -> ProjectWorkspace::ToastText {
        // A name of only spaces and tabs is passed as no name. Any other is passed as typed, outer
        // spaces included, as the trimming serves the test alone.
        store.updateProject(id, trimmedOfSpacesAndTabs(drafts.name).isEmpty() ? std::nullopt : std::optional(drafts.name),
                            drafts.summary, drafts.status);
        return {tr("Project saved")};
    });
}

void SettingsTab::rescan()
{
    const KelvoProject project = workspace().project();
    // The button is hidden without a folder path, but rescan() can be called directly, and the
    // closure dereferences the path.
    if (!project.rootPath)
        return;
    // The folder is walked on the writer's thread too.
    runReporting(
        tr("Couldn't re-scan the folder"),
        [project](KelvoStore &store) -> ProjectWorkspace::ToastText {
            const QList<KelvoNode> written =
                ProjectScanner::record(ProjectScanner::scan(*project.rootPath), store, project, KelvoStore::writerIdentity);
            // The overview comes first, then a memory per newly found folder.
            return {tr("Folder re-scanned"),
                    tr("The project overview is up to date. New folders recorded as modules: %1.").arg(written.size() - 1)};
        },
        // The scan may have filled in the description: the drafts take the project as stored, so
        // a later Save keeps it.
        [this] {
            workspace().reloadProject();
            workspace().reload();
        });
}

// The common path of save() and rescan(). When the store isn't open, the toast says why and
// neither the action nor `afterwards` runs.
void SettingsTab::runReporting(const QString &failureTitle,
                               std::function<ProjectWorkspace::ToastText(KelvoStore &)> action,
                               std::function<void()> afterwards)
{
    KelvoHub *hub = workspace().kelvo();
    if (!hub || !hub->store()) {
        // The hub's own reason for not opening is preferred; the general sentence serves when
        // there is no hub or no recorded error.
        const QString why = hub && hub->openError() ? *hub->openError() : tr("The memory database isn't open.");
        workspace().showToast({failureTitle, why, KelvoTone::error});
        return;
    }
    whenFinished(this, hub->write({failureTitle + QLatin1Char('.'), this}, std::move(action)),
                 [this, failureTitle, afterwards = std::move(afterwards)](QFuture<ProjectWorkspace::ToastText> done) {
                     // result() rethrows an exception thrown by the action on the writer's thread,
                     // so success and failure both end here, where the toast can be shown.
                     try {
                         workspace().showToast(done.result());
                     } catch (const std::exception &error) {
                         qCWarning(lcSettings) << failureTitle << error.what();
                         workspace().showToast({failureTitle, errorText(error), KelvoTone::error});
                     }
                     // Runs after a failure too, since an action that threw may already have
                     // stored part of its work.
                     if (afterwards)
                         afterwards();
                 });
}
