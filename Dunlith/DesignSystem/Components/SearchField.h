#pragma once

#include "DesignSystem/Components/KelvoFieldChrome.h"

class IconButton;
class KelvoLabel;
class KeyCap;
class QAbstractButton;
class QLineEdit;
class SymbolView;

// A one-line search field 30 high: a magnifying glass, the text, a short status of the
// search when one is given ("3 of 40"), and at the end either a clear button (while there is
// text) or the shortcut hint as a key cap (while empty, when a hint is given).
class SearchField : public KelvoFieldChrome
{
    Q_OBJECT
public:
    explicit SearchField(const QString &placeholder = {}, const QString &shortcutHint = {},
                         QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *editor() const { return m_editor; }
    QAbstractButton *clearButton() const;
    // Null when no hint was given.
    KeyCap *shortcutHint() const { return m_hint; }
    // Shown before the clear button and given to assistive technology as the field's
    // description; an empty status shows nothing.
    void setStatus(const QString &status);
    QString status() const;

signals:
    void textChanged(const QString &text);

private:
    void updateTrailing();

    QLineEdit *m_editor;
    QAbstractButton *m_clear;
    KelvoLabel *m_status;
    KeyCap *m_hint = nullptr;
};
