/*
 * Collects a name, folder and summary, then writes the project through the hub. create() runs in
 * two halves: the first copies the fields into a job for the hub's writer, the second handles the
 * result when the job finishes. m_creating spans both halves and keeps a second job from starting.
 * Success passes the stored project to the callback and closes the sheet; failure shows a message
 * and leaves the fields for another try.
 */
#include "Pages/Projects/NewProjectSheet.h"

#include "Base/KelvoError.h"
#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "KelvoCore/ProjectScanner.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Projects/PathLabel.h"
#include "Pages/Projects/TextLabel.h"
#include "Base/SpacesAndTabs.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

NewProjectSheet::NewProjectSheet(KelvoHub *kelvo, FolderChooser chooseFolder, OnCreate onCreate, QWidget *parent)
    : QDialog(parent)
    , m_kelvo(kelvo)
    , m_chooseFolder(std::move(chooseFolder))
    , m_onCreate(std::move(onCreate))
    , m_name(new TextInput(tr("Website Redesign, Mobile App…")))
    , m_summary(new TextArea(tr("What the project is, in a sentence or two."), 64))
    , m_message(wrappedLabel(QString(), KelvoFont::caption(), KelvoColor::error()))
{
    setWindowTitle(tr("New Project"));
    setWindowModality(Qt::WindowModal);
    // Return creates from anywhere in the sheet, as its primary button.
    ReturnKeyPresses::leaveToDefaultButton(this);
    setFixedWidth(520);
    KelvoPainting::followAppearance(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(textLabel(tr("New Project"), KelvoFont::h2(), KelvoColor::textPrimary()));
    layout->addWidget(field(tr("Name"), m_name));
    layout->addWidget(field(tr("Folder"), folderRow()));
    layout->addWidget(field(tr("Description"), m_summary));
    m_message->hide();
    layout->addWidget(m_message);
    layout->addWidget(wrappedLabel(tr("Choosing a folder runs a first scan of its folder and manifest names. "
                                      "Everything it finds is marked Inferred until an AI confirms it."),
                                   KelvoFont::caption(), KelvoColor::textTertiary()));
    // buttonRow() makes m_create, which updateCreateEnabled() uses without a null check, so the
    // row must exist before the calls below.
    layout->addWidget(buttonRow());

    connect(m_name, &TextInput::textChanged, this, &NewProjectSheet::updateCreateEnabled);
    updateCreateEnabled();
    m_name->editor()->setFocus();
}

QWidget *NewProjectSheet::field(const QString &label, QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(textLabel(label, KelvoFont::metadata(), KelvoColor::textSecondary()));
    layout->addWidget(content);
    KelvoFieldChrome::labelFieldsIn(box, label);
    return box;
}

QWidget *NewProjectSheet::folderRow()
{
    auto *row = new QWidget;
    // The folder shown and its Choose… button are heard with the field's label.
    AccessibleChoice::setGroup(row, AccessibleChoice::Group::labelled);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_folderLabel = new PathLabel(tr("No folder — Kelvo AI can't scan it or match it to /set"), KelvoFont::bodySmall(),
                                  KelvoColor::textTertiary());
    layout->addWidget(m_folderLabel, 1);
    m_choose = new KelvoButton(tr("Choose…"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    connect(m_choose, &KelvoButton::clicked, this, &NewProjectSheet::chooseFolder);
    layout->addWidget(m_choose);
    return row;
}

QWidget *NewProjectSheet::buttonRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    m_cancel = new KelvoButton(tr("Cancel"), KelvoButtonKind::Ghost, KelvoControlSize::Regular);
    connect(m_cancel, &KelvoButton::clicked, this, &NewProjectSheet::reject);
    layout->addWidget(m_cancel);
    m_create = new KelvoButton(tr("Create"), KelvoButtonKind::Primary, KelvoControlSize::Regular);
    connect(m_create, &KelvoButton::clicked, this, &NewProjectSheet::create);
    layout->addWidget(m_create);
    return row;
}

// A name of only spaces and tabs counts as empty. This has to run after each change of m_creating
// as well as of the name.
void NewProjectSheet::updateCreateEnabled()
{
    m_create->setEnabled(!m_creating && !trimmedOfSpacesAndTabs(m_name->text()).isEmpty());
}

void NewProjectSheet::chooseFolder()
{
    // Calling an empty std::function would throw.
    if (!m_chooseFolder)
        return;
    const std::optional<QString> chosen = m_chooseFolder(this);
    // Cancelling keeps the folder chosen before, if there was one.
    if (!chosen || chosen->isEmpty())
        return;
    m_folder = chosen;
    m_folderLabel->setPath(*chosen);
    m_folderLabel->setColor(KelvoColor::textPrimary());
    // The folder's last part is offered as a name only while the field is empty:
    // /home/work/website fills in "website", but a name already typed stays.
    if (m_name->text().isEmpty())
        m_name->setText(QDir(*chosen).dirName());
}

void NewProjectSheet::create()
{
    // create() is public, so it makes its own checks instead of relying on the button's state.
    if (!m_kelvo || !m_kelvo->store() || m_creating)
        return;
    m_creating = true;
    updateCreateEnabled();
    // Set up, with its folder walked, through the hub's writer: the sheet stays answering.
    const QFuture<KelvoProject> created = m_kelvo->write(
        {tr("The project “%1” was not created.").arg(m_name->text()), this},
        [name = m_name->text(), folder = m_folder, summary = m_summary->text().trimmed()](KelvoStore &store) {
            // The job works on copies taken when it was started, so edits made in the sheet
            // meanwhile don't reach it.
            const KelvoStore::ProjectSetup setup = store.setupProject(name, folder, summary);
            // The scan is recorded against setup.project, so the setup comes first. Without a
            // folder nothing is scanned.
            if (folder)
                ProjectScanner::record(ProjectScanner::scan(*folder), store, setup.project, KelvoStore::writerIdentity);
            // Reads the project again by id, so the caller gets its stored state after the scan.
            return store.requireProject(setup.project.id);
        });
    whenFinished(this, created, [this](QFuture<KelvoProject> done) {
        // Cleared before the result is read, so that a failure also leaves Create usable again.
        m_creating = false;
        updateCreateEnabled();
        KelvoProject project;
        try {
            // result() rethrows an exception raised in the job, which is how a failed write gets
            // here.
            project = done.result();
        } catch (const std::exception &error) {
            showError(errorText(error));
            return;
        }
        // Clears away a message left by an earlier failed try. The callback runs before accept(),
        // while the sheet is still open.
        m_message->hide();
        if (m_onCreate)
            m_onCreate(project);
        accept();
    });
}

void NewProjectSheet::showError(const QString &text)
{
    m_message->setText(text);
    m_message->show();
}

// Return and Enter stop here even while Create is disabled, so QDialog doesn't get to act on them;
// other keys, such as Escape, go on to it.
void NewProjectSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_create->isEnabled())
            create();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NewProjectSheet::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), KelvoColor::background().color());
}
