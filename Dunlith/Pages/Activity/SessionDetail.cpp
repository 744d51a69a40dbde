/*
 * Lays out one timeline item as a scrolling pane, built once in the constructor from the pane's
 * own copy of the item. The section builders run in display order, and while adding rows and lists
 * they also record the full texts, which the accessors return without asking the labels. Which
 * sections appear depends on whether the item carries a code session, a memory session or both;
 * with both, the facts come from the code session and the decisions from the memory one. Closing
 * is left to the owner, since the button just emits a signal.
 */
#include "Pages/Activity/SessionDetail.h"

#include "Activity/ModelName.h"
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Pages/Activity/TimelineRow.h"
#include "Platform/AppPaths.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Formats with the interface language's locale, so digit grouping follows it: 12345 reads as
// 12,345 in US English.
QString number(qint64 value)
{
    return InterfaceLanguage::locale().toString(value);
}

KelvoLabel *dataLabel(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent)
{
    return new KelvoLabel(text, font, color, parent);
}

// The label does the upper-casing, so callers keep the title in its original case; list() records
// it that way for listLines().
KelvoLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = dataLabel(text, KelvoFont::metadata(), KelvoColor::textTertiary(), parent);
    label->setUppercase(true);
    return label;
}

// Keeps the order and the length of the input, so two models with the same short name both stay in
// the result.
QStringList shortModels(const QStringList &models)
{
    QStringList names;
    for (const QString &model : models)
        names.append(ModelName::shortName(model));
    return names;
}

QWidget *column(int spacing, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}
} // namespace

// The section builders read m_item, so it has to be set before the body runs. They create their
// widgets under this; adding those to the content's layout moves them under the content widget,
// which is what makes them scroll.
SessionDetail::SessionDetail(const TimelineItem &item, QWidget *parent)
    : QScrollArea(parent)
    , m_item(item)
{
    setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, and with no horizontal bar long texts have to wrap
    // or be elided instead of scrolling sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollFocus::attach(this, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Session details")));
    auto *content = new QWidget(this);
    content->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);

    layout->addWidget(header());
    auto *title = new QLabel(m_item.title(), content);
    // The title is data: with plain text, a title holding something like <b> shows those
    // characters instead of being read as markup.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    title->setFont(KelvoFont::h3());
    KelvoPainting::followAppearance(title, [title] {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, KelvoColor::textPrimary().color());
        palette.setColor(QPalette::Text, KelvoColor::textPrimary().color());
        title->setPalette(palette);
    });
    layout->addWidget(title);
    layout->addWidget(new Badge(m_item.synced() ? InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Synced with Kelvo"))
                                                : InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Not synced with Kelvo")),
                                m_item.synced() ? KelvoTone::success : KelvoTone::neutral, {}, content),
                      0, Qt::AlignLeft);
    layout->addWidget(factsCard());
    // tokensCard() reads m_item.code without a check, so this condition is its precondition.
    if (m_item.code)
        layout->addWidget(tokensCard());
    // Tested apart from the code session, because an item can have both and then shows tokens as
    // well as decisions.
    if (m_item.kelvo && !m_item.kelvo->decisions.isEmpty())
        layout->addWidget(list(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Decisions")), m_item.kelvo->decisions));
    const QStringList files = m_item.files();
    if (!files.isEmpty()) {
        QStringList shown;
        for (const QString &file : files)
            shown.append(AppPaths::abbreviatingHome(file));
        // The heading counts the whole list even when list() cuts it. With 45 files it says 45,
        // above 40 paths and a line for the other 5.
        layout->addWidget(
            list(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Files changed · %1")).arg(number(files.size())), shown));
    }
    if (m_item.code)
        layout->addWidget(note(InterfaceLanguage::localized(QT_TRANSLATE_NOOP(
            "Kelvo", "Active time adds up the time between responses, leaving out pauses over 30 minutes."))));
    if (!m_item.synced())
        layout->addWidget(note(InterfaceLanguage::localized(
            QT_TRANSLATE_NOOP("Kelvo", "Nothing from this session was recorded in Kelvo AI's memory. Run /set or "
                                       "kelvo_log_session in the session to sync it."))));
    // Takes up the spare height, so a short item's sections stay together at the top.
    layout->addStretch(1);
    setWidget(content);

    KelvoPainting::followAppearance(this, [this] {
        QPalette palette = viewport()->palette();
        palette.setColor(QPalette::Window, KelvoColor::surface().color());
        viewport()->setPalette(palette);
        viewport()->setAutoFillBackground(true);
    });
}

// Finds the list by the exact title given to list(): translated, not upper-cased, and for files
// with the count in it. A section that was not built gives an empty result, the same as an unknown
// title.
QStringList SessionDetail::listLines(const QString &title) const
{
    for (const auto &[listTitle, lines] : m_lists) {
        if (listTitle == title)
            return lines;
    }
    return {};
}

QWidget *SessionDetail::header()
{
    auto *widget = new QWidget(this);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolView(TimelineRow::symbol(m_item.provider), 11, SymbolImage::Weight::Medium,
                                     KelvoColor::textTertiary(), widget));
    // The stretch of 1 gives the provider's name the free width, which pushes the close button to
    // the right edge.
    layout->addWidget(sectionTitle(m_item.provider, widget), 1);
    m_close = new IconButton(QStringLiteral("xmark"), InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Close details")),
                             {.size = KelvoControlSize::Small}, widget);
    connect(m_close, &IconButton::clicked, this, &SessionDetail::closeRequested);
    layout->addWidget(m_close);
    return widget;
}

// Fills m_facts row by row in display order. A missing project still gets a row saying so, while
// an empty folder leaves its row out.
QWidget *SessionDetail::factsCard()
{
    QWidget *rows = column(6, this);
    // Takes the untranslated key and translates it here, so the recorded label is the text on
    // screen.
    const auto add = [&](const char *label, const QString &value) {
        rows->layout()->addWidget(row(m_facts, InterfaceLanguage::localized(label), value));
    };
    add(QT_TRANSLATE_NOOP("Kelvo", "Account"), m_item.account);
    add(QT_TRANSLATE_NOOP("Kelvo", "Project"),
        m_item.project ? m_item.project->name : InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Not a Kelvo project")));
    if (!m_item.folder.isEmpty())
        add(QT_TRANSLATE_NOOP("Kelvo", "Folder"), AppPaths::abbreviatingHome(m_item.folder));
    // The code session wins when both are present; the memory session's start and end appear just
    // for items without one.
    if (m_item.code) {
        add(QT_TRANSLATE_NOOP("Kelvo", "Started"), KelvoFormat::dayTime(m_item.code->start));
        add(QT_TRANSLATE_NOOP("Kelvo", "Last activity"), KelvoFormat::dayTime(m_item.code->end));
        add(QT_TRANSLATE_NOOP("Kelvo", "Active time"), KelvoFormat::duration(m_item.code->active));
        add(QT_TRANSLATE_NOOP("Kelvo", "Models"), shortModels(m_item.code->models).join(QStringLiteral(", ")));
    } else if (m_item.kelvo) {
        add(QT_TRANSLATE_NOOP("Kelvo", "Started"), KelvoFormat::dayTime(m_item.kelvo->startedAt));
        add(QT_TRANSLATE_NOOP("Kelvo", "Ended"), m_item.kelvo->endedAt
                                                     ? KelvoFormat::dayTime(*m_item.kelvo->endedAt)
                                                     : InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Not recorded")));
    }
    return kelvoSurface(rows, 10, KelvoColor::surface(), 12);
}

// Needs m_item.code to be set. The five figures are shown even at zero, unlike the subagent row,
// which needs at least one request.
QWidget *SessionDetail::tokensCard()
{
    QWidget *rows = column(6, this);
    rows->layout()->addWidget(sectionTitle(InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Tokens · from the logs")), rows));
    const UsageTotals &t = m_item.code->totals;
    const std::pair<const char *, qint64> figures[] = {
        {QT_TRANSLATE_NOOP("Kelvo", "Requests"), t.requests},     {QT_TRANSLATE_NOOP("Kelvo", "Input"), t.input},
        {QT_TRANSLATE_NOOP("Kelvo", "Cache read"), t.cacheRead},  {QT_TRANSLATE_NOOP("Kelvo", "Cache write"), t.cacheWrite},
        {QT_TRANSLATE_NOOP("Kelvo", "Output"), t.output},
    };
    for (const auto &[label, value] : figures)
        rows->layout()->addWidget(row(m_tokenRows, InterfaceLanguage::localized(label), number(value)));
    if (m_item.code->subagentRequests >= 1)
        rows->layout()->addWidget(row(m_tokenRows, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "By subagents")),
                                      KelvoFormat::counted(m_item.code->subagentRequests,
                                                           InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "%1 request")),
                                                           InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "%1 requests")))));
    return kelvoSurface(rows, 10, KelvoColor::surface(), 12);
}

// Shows up to listLimit items and sums up the rest in one line. With 43 items there are 40 lines
// and "+ 3 more", so listLines() returns 41 strings; with exactly 40 there is no remainder line.
QWidget *SessionDetail::list(const QString &title, const QStringList &items)
{
    QWidget *lines = column(4, this);
    lines->layout()->addWidget(sectionTitle(title, lines));
    QStringList shown = items.mid(0, listLimit);
    // as_const keeps the loop from detaching the list, which is appended to after the loop.
    for (const QString &text : std::as_const(shown)) {
        KelvoLabel *line = dataLabel(text, KelvoFont::caption(), KelvoColor::textPrimary(), lines);
        // Cutting on the left keeps the end of the text, which for a path is the file name; the
        // tooltip holds the whole text.
        line->setElideMode(Qt::ElideLeft);
        line->setToolTip(text);
        lines->layout()->addWidget(line);
    }
    if (items.size() > listLimit) {
        const QString more = InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "+ %1 more")).arg(number(items.size() - listLimit));
        lines->layout()->addWidget(dataLabel(more, KelvoFont::caption(), KelvoColor::textTertiary(), lines));
        shown.append(more);
    }
    // Recorded after the remainder line is added, and with the uncut texts whatever the labels
    // elide.
    m_lists.append({title, shown});
    return lines;
}

QWidget *SessionDetail::note(const QString &text)
{
    auto *label = new KelvoLabel(text, KelvoFont::caption(), KelvoColor::textTertiary(), this);
    label->setWrapping(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Records the pair before building the widgets, so facts() and tokenRows() hold the whole value
// even where the label cuts it. The caller picks the card by passing m_facts or m_tokenRows.
QWidget *SessionDetail::row(QList<std::pair<QString, QString>> &shown, const QString &label,
                            const QString &value)
{
    shown.append({label, value});
    auto *widget = new QWidget(this);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(dataLabel(label, KelvoFont::caption(), KelvoColor::textTertiary(), widget));
    // The stretch between the two labels keeps the value against the right edge, however short it
    // is.
    layout->addStretch(1);
    KelvoLabel *valueLabel = dataLabel(value, KelvoFont::caption(), KelvoColor::textPrimary(), widget);
    // Cutting in the middle keeps both ends of a long value, such as the start of a folder path
    // and its last part.
    valueLabel->setElideMode(Qt::ElideMiddle);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(valueLabel, 0);
    return widget;
}
