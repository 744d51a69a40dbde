#pragma once

#include "DesignSystem/Components/KelvoFieldChrome.h"

class QLineEdit;

// A one-line text field 30 high in the field frame. Return emits submitted().
class TextInput : public KelvoFieldChrome
{
    Q_OBJECT
public:
    explicit TextInput(const QString &placeholder = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *editor() const { return m_editor; }

signals:
    // On every change of the text, typed or set.
    void textChanged(const QString &text);
    void submitted();

private:
    QLineEdit *m_editor;
};
