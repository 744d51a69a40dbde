#pragma once

#include <QScrollArea>
#include <QString>
#include <QWidget>

class KelvoColor;
class KelvoLabel;
class KelvoSurface;
class PathField;
class QLineEdit;
class QVBoxLayout;

// One block of a settings form: an optional header above a card of rows, and an optional
// footer note below it. Rows are a label with a value or a control at the trailing edge, or
// any widget across the card. Every text is shown as passed.
class SettingsBlock : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsBlock(const QString &header, QWidget *parent = nullptr);

    // A label with a value text; the value is named after the label for assistive
    // technology. Returns the value, which callers update.
    KelvoLabel *addValueRow(const QString &label, const QString &value);
    // A label with a sentence that wraps onto more lines rather than being cut, for values
    // that describe instead of name.
    KelvoLabel *addDescriptionRow(const QString &label, const QString &description);
    // A label with a path on one line that can be selected and copied whole.
    QLineEdit *addPathRow(const QString &label, const QString &path);
    // A label with a control (a select, a button) at the trailing edge. Returns the row.
    QWidget *addControlRow(const QString &label, QWidget *control);
    // Any widget across the card. Returns it.
    QWidget *addRow(QWidget *row);
    // The note under the card (footnote()).
    void setFooter(const QString &text);

private:
    KelvoSurface *m_card;
    QVBoxLayout *m_rows;
    QVBoxLayout *m_layout;
};

// A scrolling column of blocks, top to bottom, in the settings window's detail.
class SettingsForm : public QScrollArea
{
    Q_OBJECT

public:
    explicit SettingsForm(QWidget *parent = nullptr);
    // A new form that fills the section's whole area.
    static SettingsForm *filling(QWidget *section);

    SettingsBlock *addBlock(const QString &header = {});
    // Anything between or after the blocks (a result line).
    void addWidget(QWidget *widget);
    // Scrolls so that a widget of the form (a result line that just appeared) shows in full.
    void bringIntoView(QWidget *widget);

private:
    QVBoxLayout *m_column;
};

// A path on one line in the value colour, read-only, that can be selected and copied whole.
PathField *pathField(const QString &path, QWidget *parent = nullptr);
// The explanatory note of a settings block: caption size, secondary colour, wrapped over as
// many lines as it needs.
KelvoLabel *footnote(const QString &text, QWidget *parent = nullptr);
// A caption-sized line that wraps, in one colour (red errors, green or orange states).
KelvoLabel *captionText(const QString &text, const KelvoColor &color, QWidget *parent = nullptr);
