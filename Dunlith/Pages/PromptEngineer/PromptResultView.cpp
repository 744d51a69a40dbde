/*
 * Shows a generated prompt as a stack of cards: the prompt with its actions, the token figures,
 * then a grid of lists. The model holds the result, and its signals lead to rebuild(), which
 * deletes the cards, makes them anew from that result and puts the keyboard focus back. Typing in
 * the editor writes to the model under m_writing, which holds that rebuild off. placeCards()
 * spreads the grid over as many columns as the width allows, after each rebuild and on each
 * resize.
 */
#include "Pages/PromptEngineer/PromptResultView.h"

#include "Base/TextExcerpt.h"
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/LongTextEdit.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/KelvoToneColors.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Pages/Memory/ReliabilityBadge.h"
#include "PromptEngineer/PromptEngineerModel.h"
#include "Shell/Model/AppDestination.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr int cardRadius = 14;
constexpr int cardPadding = 16;
constexpr int promptRadius = 10;
constexpr int promptPadding = 12;
// The prompt's height before it scrolls within: a usual prompt shows whole.
constexpr int promptHeight = 640;

KelvoLabel *label(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent)
{
    // Wrapping lets a long text grow downwards instead of widening its card; the top alignment
    // keeps its first line level with whatever stands beside it in a row.
    auto *shown = new KelvoLabel(text, font, color, parent);
    shown->setWrapping(true);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return shown;
}

KelvoLabel *caption(const QString &text, QWidget *parent)
{
    auto *shown = label(text, KelvoFont::metadata(), KelvoColor::textTertiary(), parent);
    shown->setUppercase(true);
    return shown;
}

// The prompt, read-only, in the mono font on the page's background colour: as tall as it is
// up to promptHeight, then scrolling within, so that only what shows of it is laid out,
// whatever its lines (a memory of one long line is part of it whole).
QWidget *promptView(const QString &prompt, QWidget *parent)
{
    LongTextEdit *view = LongTextEdit::view(KelvoFont::mono(), KelvoColor::textPrimary());
    view->setObjectName(QStringLiteral("promptText"));
    view->setAccessibleName(PromptResultView::tr("Prompt"));
    // QTextDocument keeps a margin of its own by default; at 0 the surface's promptPadding is the
    // only inset around the text.
    view->document()->setDocumentMargin(0);
    view->setFittedHeight(promptHeight);
    view->setText(prompt);
    auto *surface = new KelvoSurface(promptRadius, KelvoColor::background(), promptPadding, parent);
    surface->contentLayout()->addWidget(view);
    return surface;
}

// A list item as its card shows it: the beginning of a long one (a constraint is a memory's
// first line, which can be a megabyte long); the prompt holds it whole.
QString shownItem(const QString &item)
{
    return textExcerpt(item, shownTextLength);
}

// Takes content built without a parent and passes none on, so the caller has to give the returned
// card one, by adding it to a layout or with setParent().
QWidget *card(QWidget *content)
{
    return kelvoSurface(content, cardRadius, KelvoColor::surface(), cardPadding);
}

QWidget *header(const QString &title, const QString &symbol, const KelvoColor &color, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The symbol takes its size from the title's font so that the two match. QFont::pixelSize()
    // gives -1 for a font sized in points, so the metadata font has to be set in pixels.
    layout->addWidget(new SymbolView(symbol, KelvoFont::metadata().pixelSize(), SymbolImage::Weight::Regular, color,
                                     row));
    auto *text = new KelvoLabel(title, KelvoFont::metadata(), color, row);
    text->setUppercase(true);
    layout->addWidget(text, 1);
    return row;
}

// A card of one list: its header, the empty text or one row per item with its marker.
enum class Markers { bullets, numbers };

// The empty text is used only when items is empty, so a caller that makes the card only for a
// filled list can pass an empty string. Markers decides between a bullet and the item's position
// counted from 1.
QWidget *listCard(const QString &title, const QString &symbol, const KelvoColor &color, const QStringList &items,
                  Markers markers, const QString &empty)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(header(title, symbol, color, content));
    if (items.isEmpty())
        layout->addWidget(label(empty, KelvoFont::bodySmall(), KelvoColor::textTertiary(), content));
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        // The index starts at 0 and the numbering at 1: items[0] shows "1." and items[2] shows
        // "3.".
        const QString marker =
            markers == Markers::numbers ? QString::number(i + 1) + QLatin1Char('.') : QStringLiteral("\u2022");
        row->addWidget(new KelvoLabel(marker, KelvoFont::bodySmall(), KelvoColor::textTertiary(), content),
                       0, Qt::AlignTop);
        row->addWidget(label(shownItem(items[i]), KelvoFont::bodySmall(), KelvoColor::textPrimary(), content), 1);
        layout->addLayout(row);
    }
    // The stretch takes up spare height at the bottom, so the rows stay together under the header.
    layout->addStretch();
    return card(content);
}

// Unlike the plain lists, each row here has two lines, title over kind, with the reliability badge
// at the trailing end. The header counts all the items, and at 0 a line of text stands in for the
// rows.
QWidget *memoryCard(const QList<PromptContextItem> &items)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(header(PromptResultView::tr("Memory used \u00b7 %1").arg(items.size()),
                             systemImage(AppDestination::memory), KelvoColor::textTertiary(), content));
    if (items.isEmpty())
        layout->addWidget(label(PromptResultView::tr("No memory matched this request."), KelvoFont::bodySmall(),
                                KelvoColor::textTertiary(), content));
    for (const PromptContextItem &item : items) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(label(shownItem(item.title), KelvoFont::bodySmall(), KelvoColor::textPrimary(), content));
        texts->addWidget(label(item.kind, KelvoFont::caption(), KelvoColor::textTertiary(), content));
        row->addLayout(texts, 1);
        row->addWidget(new ReliabilityBadge(item.reliability, content), 0, Qt::AlignTop);
        layout->addLayout(row);
    }
    layout->addStretch();
    return card(content);
}

// A value over its name. The name may wrap, but the box never gets narrower than the value or the
// longest single word of the name, because wrapping between words cannot shorten a word.
QWidget *figure(const QString &value, const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new KelvoLabel(value, KelvoFont::h3(), KelvoColor::textPrimary(), box));
    // A narrow card breaks the label between its words rather than cutting it.
    layout->addWidget(label(name, KelvoFont::caption(), KelvoColor::textTertiary(), box));
    // Each text is measured in the font it is drawn in: the value in h3, the words in caption.
    // With a value 40 pixels wide and words of 30 and 55, the minimum becomes 56, the last pixel
    // being slack.
    int widest = QFontMetrics(KelvoFont::h3()).horizontalAdvance(value);
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, QFontMetrics(KelvoFont::caption()).horizontalAdvance(word));
    box->setMinimumWidth(widest + 1);
    return box;
}

QIcon menuIcon(const QString &symbol)
{
    // 32 device pixels at a ratio of 2 make an icon of 16 by 16 logical units, sharp on
    // high-density screens. The painter works in logical units, hence the 16 by 16 rectangle
    // below.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    SymbolImage::paint(painter, QRectF(0, 0, 16, 16), symbol, KelvoColor::textPrimary().color());
    return QIcon(pixmap);
}

KelvoButton *actionButton(const QString &text, const QString &symbol, QWidget *parent)
{
    auto *button = new KelvoButton(text, KelvoButtonKind::Secondary, KelvoControlSize::Small, parent);
    button->setSymbol(symbol);
    return button;
}

} // namespace

PromptResultView::PromptResultView(PromptEngineerModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    // Every one of these signals rebuilds the whole view, except while the editor's own text is
    // being written to the model: a rebuild then would delete the editor in the middle of typing.
    const auto refresh = [this] {
        if (!m_writing)
            rebuild();
    };
    connect(model, &PromptEngineerModel::resultChanged, this, refresh);
    connect(model, &PromptEngineerModel::editingChanged, this, refresh);
    connect(model, &PromptEngineerModel::workingChanged, this, refresh);
    rebuild();
}

// The result is made again as it changes: the keyboard on one of its actions goes to the same
// action of the new result, held while a generation runs (Regenerate), rather than to nothing.
void PromptResultView::rebuild()
{
    const auto *keyboard = qobject_cast<const QAbstractButton *>(window()->focusWidget());
    // The name is copied before rebuildCards() deletes the button it belongs to. It stays empty
    // when the focus is outside this view or not on a button, and then no focus is moved.
    const QString keyboardOn = keyboard && isAncestorOf(keyboard) ? keyboard->objectName() : QString();
    rebuildCards();
    // Shown now, not when the layout gets to them: an action takes the keyboard below.
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget *part = m_layout->itemAt(i)->widget())
            part->show();
    }
    auto *regenerate = findChild<QAbstractButton *>(QStringLiteral("regenerate"));
    if (auto *action = keyboardOn.isEmpty() ? nullptr : findChild<QAbstractButton *>(keyboardOn))
        action->setFocus(Qt::OtherFocusReason);
    // Without a result there are no actions, so the button may be missing. The hold is set anew
    // each time because the button itself is new after every rebuild.
    if (regenerate)
        ButtonHold::setAvailable(regenerate, !m_model->working());
}

void PromptResultView::rebuildCards()
{
    // takeAt() only hands the item over, and deleting a layout item does not delete its widget, so
    // both are deleted here, the widget first because it is reached through the item.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The editor, the grid and its cards were children of the widgets just deleted, so these
    // pointers must not outlive them. A column count of 0 matches no real layout, which makes
    // placeCards() place the new cards even at an unchanged width.
    m_editor = nullptr;
    m_cards.clear();
    m_grid = nullptr;
    m_columns = 0;
    if (!m_model->result())
        return;
    const PromptResult &result = *m_model->result();
    m_layout->addWidget(resultCard());
    m_layout->addWidget(tokenCard());

    // The questions come first in the grid and only when there are some; the other cards are
    // always made and say so when they are empty.
    if (!result.questions.isEmpty())
        m_cards << listCard(tr("Questions to answer"), QStringLiteral("questionmark.bubble"),
                            toneColor(KelvoTone::warning), result.questions, Markers::bullets, {});
    m_cards << memoryCard(result.contextUsed);
    const QString nothing = tr("Nothing.");
    m_cards << listCard(tr("Files"), QStringLiteral("doc"), KelvoColor::textTertiary(), result.files,
                        Markers::bullets, tr("No known file matches this request."));
    m_cards << listCard(tr("Constraints"), QStringLiteral("lock"), KelvoColor::textTertiary(), result.constraints,
                        Markers::bullets, nothing);
    m_cards << listCard(tr("Steps"), QStringLiteral("list.number"), KelvoColor::textTertiary(), result.steps,
                        Markers::numbers, nothing);
    m_cards << listCard(tr("Validation"), QStringLiteral("checkmark.seal"), KelvoColor::textTertiary(),
                        result.validation, Markers::bullets, nothing);
    auto *gridHolder = new QWidget(this);
    m_grid = new QGridLayout(gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(16);
    // The holder becomes the owner of the cards, so deleting it in the next rebuild deletes them
    // too; m_cards only refers to them.
    for (QWidget *cardWidget : std::as_const(m_cards))
        cardWidget->setParent(gridHolder);
    m_layout->addWidget(gridHolder);
    placeCards();
}

QWidget *PromptResultView::resultCard()
{
    const PromptResult &result = *m_model->result();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *top = new QHBoxLayout;
    auto *objective = new QVBoxLayout;
    objective->setSpacing(2);
    objective->addWidget(caption(tr("Objective"), content));
    objective->addWidget(label(shownItem(result.objective), KelvoFont::h3(), KelvoColor::textPrimary(), content));
    top->addLayout(objective, 1);
    // The comparison is exact and case-sensitive: "Local" gets the computer symbol, any other
    // engine name the sparkles.
    const QString symbol = result.engine == QLatin1String("Local") ? QStringLiteral("desktopcomputer")
                                                                   : QStringLiteral("sparkles");
    top->addWidget(new Badge(result.engine, KelvoTone::neutral, symbol, content), 0, Qt::AlignTop);
    layout->addLayout(top);

    // On a narrow card the actions wrap, Send staying at the trailing end, rather than cutting
    // their titles.
    auto *actionRow = new QWidget(content);
    auto *actions = new FlowLayout(8, actionRow);
    KelvoButton *copy = actionButton(tr("Copy"), QStringLiteral("doc.on.doc"), content);
    connect(copy, &KelvoButton::clicked, m_model, &PromptEngineerModel::copy);
    const bool editing = m_model->editing();
    KelvoButton *edit = actionButton(editing ? tr("Done") : tr("Edit"),
                                     editing ? QStringLiteral("checkmark") : QStringLiteral("pencil"), content);
    connect(edit, &KelvoButton::clicked, this, [this] { m_model->setEditing(!m_model->editing()); });
    KelvoButton *regenerate = actionButton(tr("Regenerate"), QStringLiteral("arrow.clockwise"), content);
    connect(regenerate, &KelvoButton::clicked, m_model, &PromptEngineerModel::generate);
    KelvoButton *save = actionButton(tr("Save"), QStringLiteral("square.and.arrow.down"), content);
    connect(save, &KelvoButton::clicked, m_model, &PromptEngineerModel::save);
    auto *send = new KelvoButton(tr("Send to AI"), KelvoButtonKind::Primary, KelvoControlSize::Small, content);
    send->setSymbol(QStringLiteral("paperplane"));
    // The targets are asked for at each click, so the menu shows those the model offers at that
    // moment. exec() waits until the menu closes, which lets the menu live on the stack; it opens
    // at the button's lower left corner.
    connect(send, &KelvoButton::clicked, this, [this, send] {
        QMenu menu(send);
        for (const PromptSendTarget &target : m_model->sendTargets()) {
            QAction *action = menu.addAction(menuIcon(target.systemImage), target.title);
            connect(action, &QAction::triggered, this, target.run);
        }
        menu.exec(send->mapToGlobal(QPoint(0, send->height())));
    });
    // rebuild() finds the buttons by these names, to return the focus and to hold Regenerate, so a
    // name must stay the same from one rebuild to the next. The toggle is "edit" whether it reads
    // Edit or Done, which keeps the keyboard on it when the mode changes.
    const std::pair<KelvoButton *, QString> named[] = {{copy, QStringLiteral("copy")}, {edit, QStringLiteral("edit")},
                                                       {regenerate, QStringLiteral("regenerate")},
                                                       {save, QStringLiteral("save")}, {send, QStringLiteral("send")}};
    for (const auto &[button, name] : named) {
        button->setObjectName(name);
        actions->addWidget(button);
    }
    // A layout sets the alignment on the item it already holds for the widget, so this has to
    // follow the loop that adds the buttons.
    actions->setAlignment(send, Qt::AlignRight);
    layout->addWidget(actionRow);

    if (editing) {
        m_editor = new TextArea(tr("Prompt"), 320, content);
        // Filled before the signal is connected, so that setting the initial text does not write
        // the result back to the model.
        m_editor->setText(result.prompt);
        connect(m_editor, &TextArea::textChanged, this, [this](const QString &text) {
            // The model takes a whole result, so a copy is changed in its prompt alone and the
            // objective, lists and figures go back as they were. The flag has to surround
            // setResult(), since the refresh it holds off runs during that call.
            PromptResult edited = *m_model->result();
            edited.prompt = text;
            m_writing = true;
            m_model->setResult(edited);
            m_writing = false;
        });
        layout->addWidget(m_editor);
    } else {
        layout->addWidget(promptView(result.prompt, content));
    }
    return card(content);
}

QWidget *PromptResultView::tokenCard()
{
    const PromptTokenReport &tokens = m_model->result()->tokens;
    const QLocale locale = InterfaceLanguage::locale();
    // The tilde marks a figure as an estimate, and the interface language sets the digit grouping:
    // 12345 reads "~12,345" in English.
    const auto estimate = [&locale](qint64 value) { return QStringLiteral("~") + locale.toString(value); };
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *title = new QHBoxLayout;
    title->addWidget(caption(tr("Token Intelligence"), content), 1);
    title->addWidget(new KelvoLabel(tr("Estimates \u00b7 \u2248 4 characters per token"), KelvoFont::caption(),
                                    KelvoColor::textTertiary(), content));
    layout->addLayout(title);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(24);
    figures->addWidget(figure(estimate(tokens.request), tr("Request"), content));
    figures->addWidget(figure(estimate(tokens.optimized), tr("Optimized prompt"), content));
    figures->addWidget(figure(estimate(tokens.contextAdded), tr("Memory added"), content));
    figures->addWidget(figure(estimate(tokens.fullMemory), tr("Full memory would be"), content));
    // Held at 0 for a small memory: 12000 in full with 800 added saves 11200, while 300 in full
    // with 450 added would otherwise show -150.
    figures->addWidget(figure(estimate(std::max<qint64>(0, tokens.fullMemory - tokens.contextAdded)),
                              tr("Saved vs full memory"), content));
    figures->addWidget(figure(QString::number(tokens.itemsLeftOut), tr("Outdated / done left out"), content));
    figures->addStretch();
    layout->addLayout(figures);
    return card(content);
}

void PromptResultView::placeCards()
{
    if (!m_grid)
        return;
    // n columns need n minimum widths and n - 1 gaps of 16; adding one gap to both sides turns
    // that into a plain division. Were the minimum 300, a width of 616 would give 632 / 316 = 2
    // columns and 615 only one. A narrower view still gets one.
    const int columns = std::max(1, (width() + 16) / (minimumColumnWidth + 16));
    // Most resizes leave the number of columns alone, and the grid then stretches the cards
    // without placing them again.
    if (columns == m_columns)
        return;
    m_columns = columns;
    // This takes the cards out of the grid without deleting them; they remain children of the
    // holder and are added again below.
    for (QWidget *cardWidget : std::as_const(m_cards))
        m_grid->removeWidget(cardWidget);
    // Cards fill the rows from left to right in the order of m_cards: with two columns, card 3
    // lands in row 1, column 1.
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards[i], i / columns, i % columns, Qt::AlignTop);
    // Columns in use share the width equally. One that is no longer used goes back to 0, as the
    // third does on going from three to two, or it would keep an empty share of the width.
    for (int c = 0; c < 6; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    // Extra height goes below the last row of cards, not between the rows.
    const int rows = int((m_cards.size() + columns - 1) / columns);
    // Six cards in two columns give 7 / 2 = 3 rows, 0 to 2, so row 3 takes the stretch. The loop
    // runs up to the number of cards because a single column fills that many rows, and it clears
    // the stretch left by an earlier arrangement.
    for (int row = 0; row <= int(m_cards.size()); ++row)
        m_grid->setRowStretch(row, row == rows ? 1 : 0);
}

void PromptResultView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCards();
}
