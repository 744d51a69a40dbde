/*
 * Provides the parts settings sections are built from: a scroll area holds one column, the column
 * holds blocks, and a block holds a card of rows. A section calls filling once, then addBlock and
 * the row methods, and the order of the calls is the order on screen. Value, description and path
 * rows all end in addControlRow, which gives them the same height, spacing and alignment. Widgets
 * belong to the Qt parent tree; callers keep the returned pointers only to update them.
 */
#include "Pages/Settings/SettingsForm.h"

#include "Pages/Settings/PathField.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 28;
}

SettingsBlock::SettingsBlock(const QString &header, QWidget *parent)
    : QWidget(parent)
    , m_card(new KelvoSurface(10, KelvoColor::surface(), 12, this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    if (!header.isEmpty()) {
        auto *title = new KelvoLabel(header, KelvoFont::h3(), KelvoColor::textPrimary(), this);
        m_layout->addWidget(title);
    }
    m_rows = m_card->contentLayout();
    m_rows->setSpacing(8);
    // The card follows the header in m_layout, and setFooter appends after it. Rows go into the
    // card's own layout, so a row added after the footer still appears above it.
    m_layout->addWidget(m_card);
}

KelvoLabel *SettingsBlock::addValueRow(const QString &label, const QString &value)
{
    auto *text = new KelvoLabel(value, KelvoFont::body(), KelvoColor::textSecondary());
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A value too long for its row loses its middle, which keeps both ends of a path readable; the
    // tooltip gives it whole.
    text->setElideMode(Qt::ElideMiddle);
    text->setAccessibleName(label);
    text->setToolTip(value);
    addControlRow(label, text);
    return text;
}

KelvoLabel *SettingsBlock::addDescriptionRow(const QString &label, const QString &description)
{
    KelvoLabel *text = addValueRow(label, description);
    text->setWrapping(true);
    // The wrapped text shows in full, so the tooltip set by addValueRow would only repeat it.
    text->setToolTip(QString());
    return text;
}

QLineEdit *SettingsBlock::addPathRow(const QString &label, const QString &path)
{
    QLineEdit *field = pathField(path);
    field->setAccessibleName(label);
    addControlRow(label, field);
    return field;
}

QWidget *SettingsBlock::addControlRow(const QString &label, QWidget *control)
{
    auto *row = new QWidget(m_card);
    row->setMinimumHeight(kRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *name = new KelvoLabel(label, KelvoFont::body(), KelvoColor::textPrimary(), row);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(name, 0);
    // The row takes ownership, so a control passed without a parent, as addValueRow does, is
    // deleted with the row.
    control->setParent(row);
    // Stretch 1 against the label's 0 gives the control the spare width. Because of the alignment
    // it takes no more than its size hint, which is why PathField asks for the width of the whole
    // path.
    layout->addWidget(control, 1, Qt::AlignRight | Qt::AlignVCenter);
    // A group of choices is heard with the row's label.
    AccessibleChoice::nameGroupsIn(control, label);
    m_rows->addWidget(row);
    return row;
}

QWidget *SettingsBlock::addRow(QWidget *row)
{
    row->setParent(m_card);
    m_rows->addWidget(row);
    return row;
}

void SettingsBlock::setFooter(const QString &text)
{
    // Each call appends another label, so a second call adds a note and doesn't replace the first.
    m_layout->addWidget(footnote(text, this));
}

SettingsForm::SettingsForm(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Named after its section by the settings view.
    ScrollFocus::attach(this, QString());
    viewport()->setAutoFillBackground(false);
    auto *column = new QWidget;
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(20, 16, 20, 20);
    m_column->setSpacing(18);
    // This stretch has to stay the last item, as addWidget inserts at count - 1: the first block
    // finds a count of 1 and goes to index 0, the second finds 2 and goes to 1.
    m_column->addStretch(1);
    setWidget(column);
    // QScrollArea::setWidget turns this property on, so it has to be turned off after that call,
    // not before.
    column->setAutoFillBackground(false);
}

// The section must not have a layout yet, since Qt doesn't replace one that is already set.
SettingsForm *SettingsForm::filling(QWidget *section)
{
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(section);
    layout->addWidget(form);
    return form;
}

SettingsBlock *SettingsForm::addBlock(const QString &header)
{
    auto *block = new SettingsBlock(header);
    addWidget(block);
    return block;
}

void SettingsForm::addWidget(QWidget *widget)
{
    // Before the closing stretch, so the blocks stay at the top.
    m_column->insertWidget(m_column->count() - 1, widget);
}

void SettingsForm::bringIntoView(QWidget *target)
{
    // Laid out at once, and the content resized to the new height, so that a widget just
    // shown has its place before the form scrolls.
    widget()->layout()->activate();
    // QScrollArea fits its content on a LayoutRequest, which otherwise waits for the event loop.
    // sendEvent delivers it within this call, so the event can live on the stack and the new size
    // is known before ensureWidgetVisible.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &relayout);
    ensureWidgetVisible(target);
}

PathField *pathField(const QString &path, QWidget *parent)
{
    return new PathField(path, parent);
}

KelvoLabel *footnote(const QString &text, QWidget *parent)
{
    return captionText(text, KelvoColor::textSecondary(), parent);
}

KelvoLabel *captionText(const QString &text, const KelvoColor &color, QWidget *parent)
{
    auto *label = new KelvoLabel(text, KelvoFont::caption(), color, parent);
    label->setWrapping(true);
    return label;
}
