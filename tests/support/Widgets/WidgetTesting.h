#pragma once

#include "Common/QtPrinters.h"
#include "DesignSystem/Tokens/Appearance.h"

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <gtest/gtest.h>

class QAccessibleInterface;
class QWidget;

// Helpers of the component tests: the application's appearance without a desktop portal,
// pointer hovering, renders without a background, and a string table of a few entries.
namespace WidgetTesting {

// Makes the application's appearance the given one (the desktop's setting is not consulted).
void useAppearance(Appearance appearance);

// The pointer enters the widget at pos, or leaves it.
void hover(QWidget *widget, QPoint pos);
void unhover(QWidget *widget);

// Lets the widget's queued work run (layouts, style changes), then waits until none of
// its eased looks and slides is still moving (endless spinners aside). False when one
// still moves at the bound.
bool settle(QWidget *widget, int timeoutMs = 5000);

// The widget and its children drawn on a transparent image at its current size.
QImage render(QWidget *widget);
// How many pixels of the image are not fully transparent.
int inkedPixels(const QImage &image);
// The colour drawn at a point, opacity included.
QColor pixel(QWidget *widget, QPoint pos);

// The name of a screenshot in the interface language of the run: "<name>" in English,
// "<name>-fr" in French, so the two runs of a screenshot case keep both pictures.
QString screenshotName(const QString &name);

// Draws the widget on the window background, light then dark, into
// <folder>/<name>-light.png and <folder>/<name>-dark.png (folder created; the name as
// screenshotName gives it), for a person to look at. Fails the calling test when a picture shows nothing but the background or cannot
// be written. Leaves the light appearance on.
void saveLightAndDark(QWidget *widget, const QString &folder, const QString &name);

// The visible widgets under root that reach past the edge of what holds them: outside
// their parent, or, inside a scroll area that never scrolls sideways, wider than its
// viewport. One line each naming the widget, its place and its parent's size; empty when
// everything fits. Lay out first (settle()).
QStringList overflowing(QWidget *root);

// The visible texts under root that wrap but were given less height than their lines need at
// their width, so their last lines are cut: one line each with the text.
QStringList clippedTexts(QWidget *root);

// The visible one-line texts under root cut with an ellipsis because their label is narrower
// than the text: one line each with the text.
QStringList elidedTexts(QWidget *root);

// Whether the widget shows in full inside the nearest scroll area's viewport, as scrolled now.
bool fullyInView(const QWidget *widget);

// The controls under root that Tab can reach now: shown, enabled, taking the focus by Tab and
// not handing it on to another widget.
QList<QWidget *> tabbableControls(QWidget *root);
// Gives the focus to first, then presses Tab on whatever has the focus until the focus comes
// back to first (or after limit presses): the widgets that had the focus, first included, in
// order. The window must be active.
QList<QWidget *> tabWalk(QWidget *first, int limit = 400);
// The controls under root that Tab, pressed again and again from first, never reaches: one
// line each naming the control (its class and accessible name or text).
QStringList missedByTab(QWidget *root, QWidget *first);
// The pairs of widgets in the list of which the second comes before the first for a reader
// of root: neither lower down nor further along the same line. One line each.
QStringList outOfReadingOrder(QWidget *root, const QList<QWidget *> &widgets);

// A string table with the given entries in the "Kelvo" context, installed while it lives.
class StringTable : public QTranslator
{
public:
    explicit StringTable(QMap<QString, QString> entries);
    ~StringTable() override;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;

private:
    QMap<QString, QString> m_entries;
};

// A control as assistive technology announces it: its accessible name, whether that name is in
// words (not empty, not an icon's symbol name such as "person.fill" or "xmark", not signs
// alone such as "⋯", not a choice's chosen option standing for its label), and for a failure
// message its role, name and the widget's class with those of its parents.
struct AccessibleControl
{
    QString name;
    bool inWords = false;
    QString description;
};

// Whether the control, or the space just round it, looks different while it has the keyboard
// focus (its window is shown and made active first). A field that hands its focus to its
// editor shows it as a whole.
bool marksFocus(QWidget *control);

// The controls under root that Tab reaches now (tabbableControls) and that assistive
// technology would announce without words, or that look the same whether the keyboard is on
// them or not: one line each naming the control.
QStringList tabStopsWithoutWords(QWidget *root);
QStringList tabStopsWithoutRing(QWidget *root);

// The text fields under root that a form shows under a label (a box holding the label's text
// and the field alone) but that assistive technology names otherwise, by their placeholder for
// instance: one line each with the field, its name and its label.
QStringList fieldsNotNamedByTheirLabel(QWidget *root);

// Runs the named action of the widget's accessible interface, as assistive technology does.
// False when the widget has no actions.
bool doAccessibleAction(QWidget *widget, const QString &action);

// Every visible control under the widget: a button, check box, field, choice, tab or link.
QList<AccessibleControl> accessibleControls(QWidget *root);

// The descriptions of the controls under the widget that assistive technology would announce
// without words.
QStringList controlsWithoutWords(QWidget *root);

// The rows of a list as assistive technology meets them. (Offscreen, assistive technology is
// off and Qt tells a list's accessible rows of no change of its model: they are read afresh.)
QList<QAccessibleInterface *> accessibleRows(QAccessibleInterface *list);

// Whether a screen reader hears a drop-down's chosen option beside its label: its description
// is the chosen option's title and the one selected row of its list of options bears it (none
// when nothing is chosen), and no row of the closed list says it has the focus. Empty when it
// does; otherwise what is wrong.
QString unheardChoice(QAccessibleInterface *choice);
// The drop-downs under root whose chosen option is not heard: one line each, with what is wrong.
QStringList choicesUnheard(QWidget *root);

// The chips, radio buttons and tabs under root heard without their group: the nearest group
// above a chip or radio button is missing or has no name, or a tab is outside a tab bar; and the
// groups of radio buttons of which more than one is checked. One line each.
QStringList choicesOutsideANamedGroup(QWidget *root);
// The text fields under root that a screen reader hears twice: whose description repeats their
// name, or with a container round them that says it has the focus or bears their name. One
// line each.
QStringList fieldsHeardTwice(QWidget *root);

// The texts of every French file compiled into the test program, installed while it lives
// (dates and numbers keep the run's locale).
class FrenchTexts
{
public:
    FrenchTexts();
    ~FrenchTexts();
    FrenchTexts(const FrenchTexts &) = delete;
    FrenchTexts &operator=(const FrenchTexts &) = delete;
    // How many files were installed.
    qsizetype size() const { return m_translators.size(); }

private:
    QList<QTranslator *> m_translators;
};

// Every component test starts in the light appearance.
class ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { useAppearance(Appearance::Light); }
};

} // namespace WidgetTesting
