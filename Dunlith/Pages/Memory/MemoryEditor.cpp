/*
 * Shows the selected memory as a form and keeps that form in step with the explorer's draft. A
 * changed field is applied to a copy of the draft, which is set on the explorer; signals from the
 * explorer and the editor model lead back to refreshFromDraft, which writes the draft into the
 * fields. The body is the exception: a long text stays in its field, only marked as edited, until
 * a save, a preview or the explorer asks for it. The cards at the end show the stored memory, not
 * the draft, and are rebuilt whole.
 */
#include "Pages/Memory/MemoryEditor.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/AdaptiveGridLayout.h"
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/HintedLineEdit.h"
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/LongTextEdit.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "MemoryExplorer/MemoryEditorModel.h"
#include "MemoryExplorer/MemoryExplorerModel.h"
#include "Pages/Memory/MemoryHistoryView.h"
#include "Pages/Memory/ReliabilityBadge.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QString taskStatusTitle(TaskStatus status)
{
    // There is no default, so that a compiler can point out a status without a title; the empty
    // string covers a value outside the enumeration.
    switch (status) {
    case TaskStatus::Open: return MemoryEditor::tr("Open");
    case TaskStatus::InProgress: return MemoryEditor::tr("In progress");
    case TaskStatus::Done: return MemoryEditor::tr("Done");
    }
    return {};
}

// The body's preview: read-only and, like the Content field, laid out only where it shows
// whatever the memory's lines, so that a memory of megabytes previews at once.
LongTextEdit *previewView()
{
    LongTextEdit *view = LongTextEdit::view(KelvoFont::body(), KelvoColor::textPrimary());
    view->setAccessibleName(MemoryEditor::tr("Preview"));
    view->setMinimumHeight(180);
    return view;
}

KelvoLabel *caption(const QString &text, QWidget *parent)
{
    return new KelvoLabel(text, KelvoFont::caption(), KelvoColor::textTertiary(), parent);
}

QWidget *field(const QString &label, KelvoSelect *select, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption(label, box));
    // A long option (a project's name) is cut rather than widening the column.
    select->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    column->addWidget(select, 0, Qt::AlignLeft);
    return box;
}

KelvoLabel *cardTitle(const QString &text, QWidget *parent)
{
    auto *label = new KelvoLabel(text, KelvoFont::metadata(), KelvoColor::textTertiary(), parent);
    label->setUppercase(true);
    return label;
}

} // namespace

MemoryEditor::MemoryEditor(KelvoHub &hub, MemoryExplorerModel &explorer, QWidget *parent)
    : QScrollArea(parent), m_hub(hub), m_explorer(explorer), m_model(new MemoryEditorModel(hub, explorer, this))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    ScrollFocus::attach(this, tr("Memory"));
    // Everything wraps to the pane's width: the actions never sit beyond a sideways scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Has to come before the connections and the first refresh: the slots use the widgets made
    // here, and rebuildCards inserts into m_layout.
    build();
    connect(&m_explorer, &MemoryExplorerModel::draftChanged, this, &MemoryEditor::refreshFromDraft);
    connect(&m_explorer, &MemoryExplorerModel::contentChanged, this, &MemoryEditor::refreshFromDraft);
    connect(m_model, &MemoryEditorModel::errorChanged, this, &MemoryEditor::refreshFromDraft);
    connect(m_model, &MemoryEditorModel::writingChanged, this, &MemoryEditor::refreshFromDraft);
    connect(m_model, &MemoryEditorModel::versionsChanged, this, &MemoryEditor::rebuildCards);
    // The explorer asks through this signal for a body that so far is only marked as edited;
    // without it, the explorer would go on with the older text in its draft.
    connect(&m_explorer, &MemoryExplorerModel::bodyWanted, this, &MemoryEditor::takeEditedBody);
    rebuildCards();
    auto *shortcut = new QShortcut(QKeySequence::Save, this);
    // Goes the same way as the Save button, so the pending body is taken and canSave is asked here
    // too.
    connect(shortcut, &QShortcut::activated, this, &MemoryEditor::save);
    refreshFromDraft();
}

QString MemoryEditor::deleteTitle(const QString &title)
{
    // The question names the memory; a title an AI client made long is named by its beginning.
    return tr("Delete “%1”?").arg(textExcerpt(title, twoLinesLength));
}

QString MemoryEditor::historyTitle(qsizetype count)
{
    // Only 1 has a wording of its own; 0 takes the plural, as in “History · 0 earlier versions”.
    return count == 1 ? tr("History · 1 earlier version") : tr("History · %1 earlier versions").arg(count);
}

void MemoryEditor::build()
{
    m_content = new QWidget;
    m_content->setMaximumWidth(820);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(24, 24, 24, 24);
    m_layout->setSpacing(16);
    m_layout->addWidget(makeHeader());

    auto *title = new HintedLineEdit(m_content);
    title->setHint(tr("Title"));
    title->setAccessibleName(title->hint());
    m_title = title;
    m_title->setFont(KelvoFont::h2());
    m_title->setFrame(false);
    // The title reads as a heading: no field of its own behind it.
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::Base, Qt::transparent);
    m_title->setPalette(titlePalette);
    m_layout->addWidget(m_title);
    // textEdited comes from the user's typing only, so the setText in refreshFromDraft does not
    // come back here as an edit.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        MemoryDraft draft = *m_explorer.draft();
        draft.title = text;
        m_explorer.setDraft(draft);
    });

    m_layout->addWidget(makeFields());
    m_hint = new KelvoLabel(tr("Mark as Verified only what you confirmed in the code or with the team."),
                            KelvoFont::caption(), KelvoColor::warning(), m_content);
    m_layout->addWidget(m_hint);

    auto *contentRow = new QWidget(m_content);
    auto *contentLayout = new FlowLayout(8, contentRow);
    contentLayout->addWidget(new KelvoLabel(tr("Content"), KelvoFont::metadata(), KelvoColor::textSecondary(), contentRow));
    // The values are the answer to “previewing?”: the handler below reads them with toBool to
    // choose what to show.
    m_mode = new KelvoSegmented({{false, tr("Edit")}, {true, tr("Preview")}}, contentRow);
    // Edit and Preview swap what shows below them.
    m_mode->hearAsTabs();
    // Set before the handler is connected, so this first choice cannot reach it while the frames
    // it switches do not exist yet.
    m_mode->setSelection(false);
    contentLayout->addWidget(m_mode);
    contentLayout->setAlignment(m_mode, Qt::AlignRight);
    m_layout->addWidget(contentRow);

    m_body = new LongTextEdit;
    m_body->setAccessibleName(tr("Content"));
    m_body->setFont(KelvoFont::mono());
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setMinimumHeight(180);
    // Tab and Shift+Tab move on, as from every other field: a memory's text takes no tab
    // characters, and the keyboard must be able to leave the field.
    m_body->setTabChangesFocus(true);
    m_body->viewport()->setAutoFillBackground(false);
    m_bodyFrame = kelvoSurface(m_body, 8, KelvoColor::surface(), 8);
    m_layout->addWidget(m_bodyFrame);
    connect(m_body, &LongTextEdit::edited, this, &MemoryEditor::bodyEdited);
    LongTextEdit *preview = previewView();
    m_preview = kelvoSurface(preview, 8, KelvoColor::surface(), 12);
    m_preview->hide();
    m_layout->addWidget(m_preview);
    connect(m_mode, &KelvoChoiceRow::selectionChanged, this, [this, preview](const QVariant &value) {
        const bool previewing = value.toBool();
        if (previewing) {
            // Taken first, as the draft lags behind the field after an edit to a long body; the
            // preview would otherwise show the older text.
            takeEditedBody();
            // Rendered on the switch to the preview, so that typing costs no Markdown layout.
            // Without a draft the preview is emptied.
            preview->setMarkdown(m_explorer.draft() ? m_explorer.draft()->body : QString());
        }
        m_preview->setVisible(previewing);
        m_bodyFrame->setVisible(!previewing);
    });

    m_error = new KelvoLabel({}, KelvoFont::caption(), KelvoColor::error(), m_content);
    m_error->setWrapping(true);
    m_layout->addWidget(m_error);
    // The stretch stays the last item: rebuildCards counts on that when it places the first cards
    // just before it.
    m_layout->addStretch(1);
    // The scroll area takes ownership of m_content, which was made without a parent.
    setWidget(m_content);
}

QWidget *MemoryEditor::makeHeader()
{
    // The badges lead and the actions trail; on a narrow pane the actions wrap onto a row of
    // their own below the badges.
    auto *header = new QWidget(m_content);
    auto *row = new FlowLayout(8, header);
    // Left empty here; refreshFromDraft fills it and empties it again each time it runs with a
    // draft.
    m_badges = new QWidget(header);
    auto *badges = new QHBoxLayout(m_badges);
    badges->setContentsMargins(0, 0, 0, 0);
    badges->setSpacing(6);
    row->addWidget(m_badges);
    m_archive = new KelvoButton(tr("Archive"), KelvoButtonKind::Ghost, KelvoControlSize::Small, header);
    // One button for both directions: the model toggles, and refreshFromDraft changes the label
    // between Archive and Restore.
    connect(m_archive, &QAbstractButton::clicked, m_model, &MemoryEditorModel::toggleArchived);
    m_delete = new KelvoButton(tr("Delete…"), KelvoButtonKind::Destructive, KelvoControlSize::Small, header);
    connect(m_delete, &QAbstractButton::clicked, this, &MemoryEditor::askToDelete);
    m_save = new KelvoButton(tr("Save"), KelvoButtonKind::Primary, KelvoControlSize::Small, header);
    m_save->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
    connect(m_save, &QAbstractButton::clicked, this, &MemoryEditor::save);
    for (KelvoButton *button : {m_archive, m_delete, m_save}) {
        row->addWidget(button);
        row->setAlignment(button, Qt::AlignRight);
    }
    return header;
}

QWidget *MemoryEditor::makeFields()
{
    auto *grid = new QWidget(m_content);
    auto *layout = new AdaptiveGridLayout(140, 12, grid);

    KelvoOptions kinds;
    // The options hold the enumeration's value as an int. refreshFromDraft has to select by int
    // too, and the handlers below cast back to the enumeration.
    for (NodeKind kind : allCases<NodeKind>())
        kinds.append({QVariant::fromValue(int(kind)), title(kind)});
    m_kind = new KelvoSelect(tr("Kind"), kinds, grid);
    KelvoOptions grades;
    for (Reliability grade : allCases<Reliability>())
        grades.append({QVariant::fromValue(int(grade)), title(grade)});
    m_reliability = new KelvoSelect(tr("Reliability"), grades, grid);
    // Global is the option with an invalid QVariant. The handler turns that into a draft without a
    // project, and refreshFromDraft turns such a draft back into the invalid value.
    KelvoOptions scopes {{QVariant(), tr("Global")}};
    for (const KelvoProject &project : m_explorer.projects())
        scopes.append({project.id, project.name});
    m_scope = new KelvoSelect(tr("Scope"), scopes, grid);
    KelvoOptions statuses;
    for (TaskStatus status : allCases<TaskStatus>())
        statuses.append({QVariant::fromValue(int(status)), taskStatusTitle(status)});
    m_status = new KelvoSelect(tr("Status"), statuses, grid);

    layout->addWidget(field(tr("Kind"), m_kind, grid));
    layout->addWidget(field(tr("Reliability"), m_reliability, grid));
    layout->addWidget(field(tr("Scope"), m_scope, grid));
    m_statusField = field(tr("Status"), m_status, grid);
    layout->addWidget(m_statusField);

    // Makes a slot from a function that sets one member of a draft. The slot copies the current
    // draft, lets the function change the copy and sets it as a whole: picking a grade replaces
    // the reliability and carries the title, kind and scope over unchanged. A choice made while
    // there is no draft is ignored.
    const auto change = [this](auto apply) {
        return [this, apply](const QVariant &value) {
            if (!m_explorer.draft())
                return;
            MemoryDraft draft = *m_explorer.draft();
            apply(draft, value);
            m_explorer.setDraft(draft);
        };
    };
    connect(m_kind, &KelvoSelect::selectionChanged, this,
            change([](MemoryDraft &draft, const QVariant &value) { draft.kind = NodeKind(value.toInt()); }));
    connect(m_reliability, &KelvoSelect::selectionChanged, this,
            change([](MemoryDraft &draft, const QVariant &value) { draft.reliability = Reliability(value.toInt()); }));
    connect(m_scope, &KelvoSelect::selectionChanged, this, change([](MemoryDraft &draft, const QVariant &value) {
                draft.projectID = value.isValid() ? std::optional(value.toString()) : std::nullopt;
            }));
    connect(m_status, &KelvoSelect::selectionChanged, this,
            change([](MemoryDraft &draft, const QVariant &value) { draft.taskStatus = TaskStatus(value.toInt()); }));
    return grid;
}

QWidget *MemoryEditor::makeCards()
{
    const std::optional<KelvoNode> stored = m_explorer.selectedNode();
    auto *cards = new QWidget(m_content);
    // Nothing is stored yet for a new memory, so there are no dates or versions to show. An empty
    // hidden widget is still returned, to give rebuildCards something to hold the place in the
    // layout.
    if (!stored || m_explorer.isNew()) {
        cards->hide();
        // The former view goes away with the former cards; cleared here, the pointer makes
        // historyTitle answer with an empty string instead.
        m_historyView = nullptr;
        return cards;
    }
    // Side by side where both fit, one above the other on a narrow pane.
    auto *row = new AdaptiveGridLayout(220, 12, cards);

    auto *details = new QWidget;
    auto *detailRows = new QGridLayout(details);
    detailRows->setContentsMargins(0, 0, 0, 0);
    detailRows->setVerticalSpacing(6);
    detailRows->addWidget(cardTitle(tr("Details"), details), 0, 0, 1, 2);
    // The id is cut to its first 8 characters: “3f2a9c1b-77d0” is shown as “id:3f2a9c1b”.
    const QList<std::pair<QString, QString>> facts {
        {tr("Written by"), stored->source},
        {tr("Created"), KelvoFormat::dayTime(stored->createdAt)},
        {tr("Updated"), KelvoFormat::dayTime(stored->updatedAt)},
        {tr("Id"), QStringLiteral("id:") + stored->id.left(8)},
    };
    for (qsizetype i = 0; i < facts.size(); ++i) {
        // Row 0 holds the card's title, so the facts start one lower: “Created”, at index 1, goes
        // to row 2.
        detailRows->addWidget(new KelvoLabel(facts.at(i).first, KelvoFont::bodySmall(), KelvoColor::textTertiary(), details), int(i) + 1, 0);
        auto *value = new KelvoLabel(facts.at(i).second, KelvoFont::bodySmall(), KelvoColor::textPrimary(), details);
        // The width the text would like is ignored, so that a long source cannot widen the card;
        // the column stretch below gives the value the room that is left.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        detailRows->addWidget(value, int(i) + 1, 1);
    }
    detailRows->setColumnStretch(1, 1);
    row->addWidget(kelvoSurface(details, 14, KelvoColor::surface(), 16));

    // The view only reports which version was picked; restoring it is the model's work.
    m_historyView = new MemoryHistoryView(m_model->history(), [this](const KelvoVersionExcerpt &entry) {
        m_model->restore(entry);
    });
    QWidget *history = m_historyView;
    row->addWidget(kelvoSurface(history, 14, KelvoColor::surface(), 16));
    return cards;
}

void MemoryEditor::rebuildCards()
{
    // The cards show the stored dates: rebuilt when the stored memory changes (the history
    // then fills itself in as it is read).
    QWidget *cards = makeCards();
    if (m_cards) {
        // replaceWidget hands back the layout item of the old cards, which is the caller's to
        // delete. The widget itself is not deleted with it.
        delete m_layout->replaceWidget(m_cards, cards);
        // Deleted only once control is back in the event loop, since a restore picked in these
        // very cards may have led here. By now makeCards has already moved m_historyView off them.
        m_cards->deleteLater();
    } else {
        // The first time only: count() - 1 is the place of the closing stretch, so the cards go in
        // above it.
        m_layout->insertWidget(m_layout->count() - 1, cards);
    }
    m_cards = cards;
}

void MemoryEditor::refreshFromDraft()
{
    // Without a draft there is nothing to show, and the fields stay as they are.
    const std::optional<MemoryDraft> draft = m_explorer.draft();
    if (!draft)
        return;
    // A new memory counts as not stored, so the one test of stored hides both Archive and Delete
    // for it.
    const std::optional<KelvoNode> stored = m_explorer.isNew() ? std::nullopt : m_explorer.selectedNode();
    // Selecting a value below must not pass for the user's choice: the handlers would set the
    // draft again, and that would lead back here.
    const QSignalBlocker blockKind(m_kind), blockGrade(m_reliability), blockScope(m_scope), blockStatus(m_status);

    QLayoutItem *old = nullptr;
    // takeAt gives up the item without deleting anything, so the badge and its item are both
    // deleted here.
    while ((old = m_badges->layout()->takeAt(0))) {
        delete old->widget();
        delete old;
    }
    if (stored && stored->archived)
        m_badges->layout()->addWidget(new Badge(tr("Archived"), KelvoTone::neutral, u"archivebox"_symbol, m_badges));
    m_badges->layout()->addWidget(new ReliabilityBadge(draft->reliability, m_badges));

    m_archive->setVisible(stored.has_value());
    m_archive->setText(stored && stored->archived ? tr("Restore") : tr("Archive"));
    m_delete->setVisible(stored.has_value());
    m_save->setText(m_explorer.isNew() ? tr("Create") : tr("Save"));
    m_save->setEnabled(m_model->canSave());

    // Compared first, because setText moves the cursor and clears the undo history even when the
    // text is the same, which would disturb someone typing.
    if (m_title->text() != draft->title) {
        m_title->setText(draft->title);
        // A long title reads from its beginning, not from where setText leaves the cursor.
        m_title->setCursorPosition(0);
    }
    // The field keeps what the user typed (and its caret and undo) until the draft is replaced
    // by another text: a memory read or saved while the user had not changed it.
    if (!m_explorer.isBodyEdited() && draft->body != m_shownBody) {
        // m_shownBody is the text last put into the field or taken from it. Comparing the draft
        // with it spares reading a long document back at each refresh.
        m_shownBody = draft->body;
        m_body->setText(m_shownBody);
    }
    m_kind->setSelection(int(draft->kind));
    m_reliability->setSelection(int(draft->reliability));
    m_scope->setSelection(draft->projectID ? QVariant(*draft->projectID) : QVariant());
    // A draft without a status is shown as Open. The draft itself is not changed by this, as the
    // signals are blocked.
    m_status->setSelection(int(draft->taskStatus.value_or(TaskStatus::Open)));
    m_statusField->setVisible(draft->kind == NodeKind::Task);
    m_hint->setVisible(MemoryEditorModel::showsVerifiedHint(*draft, m_explorer.editing(), stored));
    m_error->setText(m_model->error().value_or(QString()));
    m_error->setVisible(m_model->error().has_value());
}

void MemoryEditor::save()
{
    // Before canSave, so that the model judges and saves the text now in the field and not the one
    // last taken.
    takeEditedBody();
    // Asked again here because the keyboard shortcut still works while the Save button is
    // disabled.
    if (m_model->canSave())
        m_model->save();
}

// A key costs the same in a long memory as in a short one: a long body is only marked as
// changed, and taken from the field when it is saved or previewed. Undoing back to the text
// opened takes it at once, so that Save greys out again.
void MemoryEditor::bodyEdited()
{
    const QTextDocument *document = m_body->document();
    // characterCount includes the closing paragraph separator, so an empty body counts as 1.
    // isModified turns false again when undo reaches the state the document was loaded in.
    if (document->characterCount() <= LongTextEdit::shownAtOnce || !document->isModified())
        takeBody();
    else
        m_explorer.markBodyEdited();
}

void MemoryEditor::takeEditedBody()
{
    // Does nothing unless an edit is pending, so callers may use it freely before they read the
    // draft.
    if (m_explorer.isBodyEdited())
        takeBody();
}

void MemoryEditor::takeBody()
{
    // Remembered before the draft is set: a refresh that follows then finds the two equal and
    // leaves the field alone, with its caret and undo history.
    m_shownBody = m_body->text();
    m_explorer.setDraftBody(m_shownBody);
}

void MemoryEditor::askToDelete()
{
    // One question at a time: another click while it is still open is ignored.
    if (m_confirmation)
        return;
    const QString title = m_explorer.draft() ? m_explorer.draft()->title : QString();
    // Nothing is deleted here; the model is told to only from the function handed to the alert.
    m_confirmation = KelvoAlert::ask({deleteTitle(title),
                                      tr("The memory and all its versions are removed. Archive it instead to keep it "
                                         "out of AI context but recoverable."),
                                      tr("Delete permanently")},
                                     this, [this] { m_model->deleteMemory(); });
}

bool MemoryEditor::showsVerifiedHint() const
{
    // isHidden tells what setVisible last asked for; isVisible would also be false whenever the
    // editor itself is not on the screen.
    return !m_hint->isHidden();
}

QString MemoryEditor::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

QString MemoryEditor::historyTitle() const
{
    return m_historyView ? m_historyView->title() : QString();
}
