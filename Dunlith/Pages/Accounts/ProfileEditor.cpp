/*
 * Edits a working copy of an account's client, colour and symbol, while the name lives in the text
 * field. Each click or keystroke changes one of these and then calls refresh, which brings the
 * header, selections, hint and primary button into line. The account manager is written to only in
 * save, reached from the primary button or Return. The constructor must build every section before
 * the first refresh, because refresh uses the widgets they create.
 */
#include "Pages/Accounts/ProfileEditor.h"

#include "Accounts/ProfileManager.h"
#include "ClaudeCode/ClaudeCodeCLI.h"
#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/ReturnKeyPresses.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Pages/Accounts/AIAccountCard.h"
#include "Pages/Accounts/ColorSwatch.h"
#include "Pages/Accounts/ProfileIcon.h"
#include "Pages/Accounts/ProviderPicker.h"
#include "Pages/Accounts/IconChoiceTile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kSymbolColumns = 10;
} // namespace

ProfileEditor::ProfileEditor(ProfileManager *manager, EditorTarget target, std::function<void(const Profile &)> onSave,
                             QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_target(std::move(target))
    , m_onSave(std::move(onSave))
{
    // An existing account supplies the starting values; a new one gets defaults. The choice is
    // made before any widget is built, since the icon and the provider picker take these values in
    // their constructors.
    if (const auto &profile = m_target.profile()) {
        m_provider = profile->provider;
        m_color = profile->color;
        m_symbol = profile->symbol;
    } else {
        m_provider = initialProvider();
        // Each new account takes the next colour of the list.
        const QList<ProfileColor> &colors = allProfileColors();
        // The remainder wraps round the list: with 12 accounts and 10 colours, index 2 is taken.
        // The list must not be empty, or this would divide by zero.
        m_color = colors.at(manager->profiles().size() % colors.size());
        m_symbol = Profile::defaultSymbol();
    }
    setModal(true);
    // Return saves from anywhere in the sheet, as its primary button.
    ReturnKeyPresses::leaveToDefaultButton(this);
    setFixedWidth(dialogWidth);
    setWindowTitle(m_target.isNew() ? tr("Add account") : tr("Edit account"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    column->addWidget(buildHeader());
    if (m_target.isNew()) {
        m_providers = new ProviderPicker(m_provider, this);
        // The client affects the subtitle, the hint and whether saving is possible, so a change
        // refreshes them all.
        connect(m_providers, &ProviderPicker::selectionChanged, this, [this](AIProvider provider) {
            m_provider = provider;
            refresh();
        });
        column->addWidget(section(tr("Provider"), m_providers));
    }
    // The stored name is filled in before textChanged is connected. Connected earlier, it could
    // call refresh while the primary button is still null.
    m_nameField = new TextInput(tr("Work, Personal, Roblox studio…"), this);
    if (const auto &profile = m_target.profile())
        m_nameField->setText(profile->name);
    // Return in the field reaches keyPressEvent below, as anywhere else in the dialog.
    connect(m_nameField, &TextInput::textChanged, this, &ProfileEditor::refresh);
    // The section title "Name" is shown as it stands in every language; a screen reader
    // says it in the interface's.
    m_nameField->setLabel(tr("Name"));
    column->addWidget(section(QStringLiteral("Name"), m_nameField));
    column->addWidget(section(tr("Colour"), buildColors()));
    column->addWidget(section(tr("Icon"), buildSymbols()));
    column->addWidget(buildFooter());
    KelvoPainting::followAppearance(this);
    // Fills in the subtitle and the hint before the height is measured below; the hint wraps, so
    // its text affects the height.
    refresh();
    resize(dialogWidth, column->totalHeightForWidth(dialogWidth));
    m_nameField->editor()->setFocus();
}

QString ProfileEditor::name() const
{
    return m_nameField->text();
}

QWidget *ProfileEditor::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Shows the choices as a preview; refresh keeps it up to date.
    m_icon = new ProfileIcon(m_color, m_symbol, 48, header);
    row->addWidget(m_icon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new KelvoLabel(m_target.isNew() ? tr("Add account") : tr("Edit account"), KelvoFont::h2(),
                                     KelvoColor::textPrimary(), header));
    m_subtitle = new KelvoLabel(QString(), KelvoFont::bodySmall(), KelvoColor::textSecondary(), header);
    // The ignored width keeps a long account name from asking for more room than the header has.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);
    return header;
}

QWidget *ProfileEditor::section(const QString &title, QWidget *content)
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new KelvoLabel(title, KelvoFont::metadata(), KelvoColor::textSecondary(), box));
    // Joining this layout makes the content a child of the box, so the group naming below can
    // start from the box.
    column->addWidget(content);
    // The choices below the title are heard as a group it names.
    AccessibleChoice::nameGroupsIn(box, title);
    return box;
}

QWidget *ProfileEditor::buildColors()
{
    auto *row = new QWidget(this);
    AccessibleChoice::setGroup(row, AccessibleChoice::Group::labelled);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (ProfileColor color : allProfileColors()) {
        auto *swatch = new ColorSwatch(color, row);
        AccessibleChoice::set(swatch, AccessibleChoice::Kind::radioButton);
        // The click only records the colour; refresh then sets the selection of each swatch, which
        // keeps a single one chosen. The colour is captured by value because the loop variable is
        // gone by then.
        connect(swatch, &QAbstractButton::clicked, this, [this, color] {
            m_color = color;
            refresh();
        });
        layout->addWidget(swatch);
        m_swatches.append(swatch);
    }
    layout->addStretch(1);
    return row;
}

QWidget *ProfileEditor::buildSymbols()
{
    auto *grid = new QWidget(this);
    AccessibleChoice::setGroup(grid, AccessibleChoice::Group::labelled);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QStringList &symbols = Profile::symbols();
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        auto *tile = new IconChoiceTile(symbols.at(i), grid);
        AccessibleChoice::set(tile, AccessibleChoice::Kind::radioButton);
        // The lambda keeps its own copy of the symbol name, so it depends on neither the index nor
        // the list.
        connect(tile, &QAbstractButton::clicked, this, [this, symbol = symbols.at(i)] {
            m_symbol = symbol;
            refresh();
        });
        // Fills row by row: index 23 lands in row 2, column 3, both counted from zero.
        layout->addWidget(tile, int(i / kSymbolColumns), int(i % kSymbolColumns));
        m_tiles.append(tile);
    }
    // Tiles use columns 0 to 9; the empty column 10 takes the spare width and keeps them packed to
    // the left.
    layout->setColumnStretch(kSymbolColumns, 1);
    return grid;
}

QWidget *ProfileEditor::buildFooter()
{
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The hint or the stretch takes the free width, so the buttons sit at the right in both modes.
    // When editing, the hint stays null, which refresh checks for.
    if (m_target.isNew()) {
        m_hint = new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::textTertiary(),
                                footer);
        m_hint->setWrapping(true);
        row->addWidget(m_hint, 1);
    } else {
        row->addStretch(1);
    }
    m_cancel = new KelvoButton(tr("Cancel"), KelvoButtonKind::Ghost, KelvoControlSize::Regular, footer);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    row->addWidget(m_cancel);
    m_primary = new KelvoButton(m_target.isNew() ? tr("Add account") : tr("Save"), KelvoButtonKind::Primary,
                                KelvoControlSize::Regular, footer);
    connect(m_primary, &QAbstractButton::clicked, this, &ProfileEditor::save);
    row->addWidget(m_primary);
    return footer;
}

// A name of spaces alone counts as empty. Claude Code also needs its executable to be found, for
// an edit as well as a new account; Claude Desktop has no such condition here.
bool ProfileEditor::canSave() const
{
    if (name().trimmed().isEmpty())
        return false;
    return m_provider != AIProvider::claudeCode || ClaudeCodeCLI::executable().has_value();
}

AIProvider ProfileEditor::initialProvider()
{
    const AIProvider preferred = AIProvider::claudeDesktop;
    const AIProvider other = AIProvider::claudeCode;
    // Only Claude Code being the sole one installed selects it; with both or neither installed,
    // the result is Claude Desktop.
    return !ProviderPicker::isInstalled(preferred) && ProviderPicker::isInstalled(other) ? other : preferred;
}

QString ProfileEditor::subtitle(const QString &name, AIProvider provider)
{
    // Trimmed as in save, so the header previews the name that will be stored: "  Work " shows as
    // "Work" before the dot and the client.
    const QString trimmed = name.trimmed();
    const QString client = AIAccountCard::clientTitle(provider);
    return trimmed.isEmpty() ? client : trimmed + QStringLiteral(" · ") + client;
}

// Recomputes everything that depends on the name, client, colour or symbol. It writes to widgets
// only, so it can run after any change, however small.
void ProfileEditor::refresh()
{
    m_icon->setIcon(m_color, m_symbol);
    m_subtitle->setText(subtitle(name(), m_provider));
    for (ColorSwatch *swatch : std::as_const(m_swatches))
        swatch->setSelected(swatch->profileColor() == m_color);
    for (IconChoiceTile *tile : std::as_const(m_tiles))
        tile->setSelected(tile->symbol() == m_symbol);
    if (m_hint) {
        m_hint->setText(m_provider == AIProvider::claudeCode
                            ? tr("You'll sign in from a terminal with the official Claude Code login.")
                            : tr("You'll sign in the first time you open it."));
    }
    m_primary->setEnabled(canSave());
}

void ProfileEditor::save()
{
    const QString trimmed = name().trimmed();
    if (trimmed.isEmpty() || m_saved)
        return;
    m_saved = true;
    if (m_target.isNew()) {
        // The manager returns the account it created, and that one, not the dialog's fields, goes
        // to the sign-in check and the callback.
        const auto added = m_manager->add(trimmed, m_provider, m_color, m_symbol);
        if (!added)
            return;
        // The check goes on after the dialog has closed; the manager keeps its result.
        m_manager->refreshConnection(*added);
        if (m_onSave)
            m_onSave(*added);
    } else {
        // Starting from the target's profile keeps the fields this dialog does not offer; the
        // client of an existing account also stays as it was.
        Profile edited = *m_target.profile();
        edited.name = trimmed;
        edited.color = m_color;
        edited.symbol = m_symbol;
        m_manager->update(edited);
        if (m_onSave)
            m_onSave(edited);
    }
    // Comes last, so the callback has already run when the dialog reports acceptance.
    accept();
}

void ProfileEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KelvoColor::background().color());
}

void ProfileEditor::keyPressEvent(QKeyEvent *event)
{
    // Return saves only while the primary button is enabled; QDialog would otherwise
    // look for a default push button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (canSave())
            save();
        // The key ends here even when nothing can be saved.
        return;
    }
    // Other keys keep QDialog's handling, such as Escape to reject.
    QDialog::keyPressEvent(event);
}
