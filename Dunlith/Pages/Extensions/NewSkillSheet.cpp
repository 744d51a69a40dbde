/*
 * Collects an account, a name, a description and instructions and writes a new skill from them.
 * Text changes go through updateCreate, which enables Create while all three texts are filled in
 * and no write is running. create looks the chosen account up again and starts the write in the
 * background; on success it emits created and closes the sheet, on failure it shows the error and
 * keeps the input for another try.
 */
#include "Pages/Extensions/NewSkillSheet.h"

#include "Base/KelvoError.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Extensions/ExtensionActions.h"
#include "Extensions/ExtensionCatalog.h"
#include "Platform/QueuedResult.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

// The list fills the picker once, while the function is called at each create, so an account that
// disappears while the sheet is open is noticed.
NewSkillSheet::NewSkillSheet(const QList<CodeScope> &scopes, std::function<QList<CodeScope>()> currentScopes,
                             QWidget *parent)
    : QDialog(parent)
    , m_currentScopes(std::move(currentScopes))
    , m_scopeKey(CodeScope::defaultScope().key)
{
    setWindowTitle(tr("New Skill"));
    setWindowModality(Qt::WindowModal);
    // Return creates from anywhere in the sheet, as its primary button.
    ReturnKeyPresses::leaveToDefaultButton(this);
    setFixedWidth(520);
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, KelvoColor::surface().color());
    setPalette(surface);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new KelvoLabel(tr("New Skill"), KelvoFont::h2(), KelvoColor::textPrimary()));
    auto *explanation = new KelvoLabel(tr("A skill is a SKILL.md file Claude Code loads when its description matches the task."),
                                       KelvoFont::bodySmall(), KelvoColor::textSecondary());
    explanation->setWrapping(true);
    column->addWidget(explanation);

    // With fewer than two scopes there is nothing to choose: the picker is left out and m_scopeKey
    // keeps the key of the default scope.
    if (scopes.size() >= 2) {
        KelvoOptions options;
        for (const CodeScope &scope : scopes)
            options.append({scope.key, scope.label});
        m_picker = new KelvoSelect(tr("Account"), options);
        m_picker->setSelection(m_scopeKey);
        connect(m_picker, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) { m_scopeKey = value.toString(); });
        column->addWidget(m_picker);
    }
    m_name = new TextInput(tr("Name, e.g. roblox-review"));
    m_description = new TextInput(tr("When should Claude use it? e.g. Review Luau code for Roblox best practices"));
    m_instructions = new TextArea(tr("Instructions…"), 160);
    m_instructions->setFixedHeight(160);
    column->addWidget(m_name);
    column->addWidget(m_description);
    column->addWidget(m_instructions);
    m_error = new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::error());
    m_error->setWrapping(true);
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new KelvoButton(tr("Cancel"), KelvoButtonKind::Secondary, KelvoControlSize::Regular);
    m_create = new KelvoButton(tr("Create"), KelvoButtonKind::Primary, KelvoControlSize::Regular);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    column->addLayout(buttons);

    connect(m_cancel, &KelvoButton::clicked, this, &QDialog::reject);
    connect(m_create, &KelvoButton::clicked, this, &NewSkillSheet::create);
    for (TextInput *field : {m_name, m_description})
        connect(field, &TextInput::textChanged, this, &NewSkillSheet::updateCreate);
    connect(m_instructions, &TextArea::textChanged, this, &NewSkillSheet::updateCreate);
    // Sets the starting state: the fields are empty, so Create begins disabled.
    updateCreate();
}

QString NewSkillSheet::error() const
{
    return m_error->isVisible() || !m_error->text().isEmpty() ? m_error->text() : QString();
}

// Return and Enter end here even when Create is disabled, so QDialog doesn't act on them with
// incomplete input. Other keys, such as Escape, keep their usual effect in a dialog.
void NewSkillSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_create->isEnabled())
            create();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NewSkillSheet::updateCreate()
{
    // m_writing is part of the condition because the fields still report changes during a write;
    // typing then must not enable Create again.
    m_create->setEnabled(!m_writing && !m_name->text().isEmpty() && !m_description->text().isEmpty()
                         && !m_instructions->text().isEmpty());
}

void NewSkillSheet::showError(const QString &text)
{
    m_error->setText(text);
    m_error->show();
    m_name->setInvalid(true);
}

void NewSkillSheet::create()
{
    std::optional<CodeScope> scope;
    // Looks for the key and not for a stored scope, so the write uses the scope's present data. If
    // the key is gone, nothing is written and the sheet stays open with a message.
    for (const CodeScope &candidate : m_currentScopes()) {
        if (candidate.key == m_scopeKey)
            scope = candidate;
    }
    if (!scope) {
        showError(ExtensionActions::scopeGone());
        return;
    }
    // The file is written off the window's thread; Create waits, disabled, meanwhile.
    m_writing = true;
    // Has to follow the change of m_writing, which it reads. From here on Return finds the button
    // disabled and can't start a second write.
    updateCreate();
    whenFinished(this,
                 ExtensionActions::createSkill(m_name->text(), m_description->text(), m_instructions->text(), *scope),
                 [this](QFuture<QString> done) {
                     // Reset before the outcome is read, so that Create can be used again after a
                     // failure.
                     m_writing = false;
                     updateCreate();
                     try {
                         // result() throws again what the writer threw, which skips both the
                         // signal and the closing. On success listeners get the result before the
                         // sheet is accepted.
                         emit created(done.result());
                         accept();
                     } catch (...) {
                         // std::current_exception gives the caught exception only while it is
                         // being handled, so the text is made inside the handler.
                         showError(errorText(std::current_exception()));
                     }
                 });
}
