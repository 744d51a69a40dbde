#pragma once

#include <QWidget>

#include <optional>

class AnimatedValue;
class QGraphicsOpacityEffect;

// The frame the text controls share: a surface-filled rounded rectangle whose border shows
// invalid (error), focused (accent) or resting (borderPrimary), 10 of padding each side, drawn
// at 0.5 opacity when disabled. Subclasses put their content in its layout and register the
// editors whose keyboard focus counts as the field's.
class KelvoFieldChrome : public QWidget
{
    Q_OBJECT
public:
    explicit KelvoFieldChrome(std::optional<int> height, QWidget *parent = nullptr);

    bool isFocused() const { return m_focused; }
    bool isInvalid() const { return m_invalid; }
    void setInvalid(bool invalid);

    // The border colour now (it eases toward the focused colour over 0.12 seconds).
    QColor borderColor() const;

    // The name assistive technology reads for the field's editors. A field is named by its
    // placeholder until the label shown beside it names it; the placeholder is then its hint.
    void setLabel(const QString &label);
    // Names every text field and group of choices under box by label: the title a form shows
    // above its control.
    static void labelFieldsIn(QWidget *box, const QString &label);

protected:
    // An editor whose keyboard focus counts as the field's; it takes the field's label.
    void watchFocus(QWidget *editor);
    // The placeholder of an editor that does not describe itself by it: its description once a
    // label names the field, and nothing while the placeholder is the name.
    void setHint(const QString &hint);
    // Gives the editors the description the hint and label make.
    void describeEditors();
    // The palette text editors get: typed text in textPrimary, placeholders in textTertiary,
    // no background of their own. Applied again when the appearance changes.
    static void applyEditorPalette(QWidget *editor);

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFocused(bool focused);

    QList<QWidget *> m_editors;
    QString m_hint;
    bool m_focused = false;
    bool m_invalid = false;
    AnimatedValue *m_focus;
    QGraphicsOpacityEffect *m_dimming = nullptr;
};
