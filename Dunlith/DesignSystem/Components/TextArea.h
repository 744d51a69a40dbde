#pragma once

#include "DesignSystem/Components/KelvoFieldChrome.h"
#include "DesignSystem/Components/LongTextEdit.h"

// A text field of several lines in the field frame, at least minHeight high, with a
// placeholder shown where the first line goes while empty. It holds a text of any length and
// any line length (LongTextEdit).
class TextArea : public KelvoFieldChrome
{
    Q_OBJECT
public:
    explicit TextArea(const QString &placeholder = {}, int minHeight = 80, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    LongTextEdit *editor() const { return m_editor; }

signals:
    void textChanged(const QString &text);

private:
    LongTextEdit *m_editor;
};
