#pragma once

#include "DesignSystem/Components/KelvoFieldChrome.h"

class IconButton;
class KeyCap;
class QAbstractButton;
class QLineEdit;
class SymbolView;

// A one-line search field 30 high: a magnifying glass, the text, and at the end either a
// clear button (while there is text) or the shortcut hint as a key cap (while empty, when a
// hint is given).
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

signals:
    void textChanged(const QString &text);

private:
    void updateTrailing();

    QLineEdit *m_editor;
    QAbstractButton *m_clear;
    KeyCap *m_hint = nullptr;
};
