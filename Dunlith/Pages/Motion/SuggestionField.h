#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class MotionChipRow;
class SuggestionChip;
class TextInput;

// Proposals as chips above a text input. A chip click puts its text into the input; the
// chip whose text equals the input's shows selected. The text belongs to the caller, who
// hears every edit through textEdited() and sets it back with setText().
class SuggestionField : public QWidget
{
    Q_OBJECT
public:
    // An empty placeholder shows "Or write your own".
    explicit SuggestionField(const QString &placeholder = {}, QWidget *parent = nullptr);

    // Rebuilds the chips only when the list or the recommended value changes.
    void setSuggestions(const QStringList &suggestions, const std::optional<QString> &recommended);
    QString text() const;
    // Changes nothing while the text is already this one (the cursor stays where it is).
    void setText(const QString &text);

    const QList<SuggestionChip *> &chips() const;
    TextInput *input() const { return m_input; }

signals:
    // Typed or chosen with a chip; never for setText().
    void textEdited(const QString &text);

private:
    void showSelection();

    QStringList m_suggestions;
    std::optional<QString> m_recommended;
    MotionChipRow *m_chipRow;
    TextInput *m_input;
    bool m_setting = false;
};
