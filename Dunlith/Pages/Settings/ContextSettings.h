#pragma once

#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "Shell/Model/AppEnvironment.h"

#include <QWidget>

class KelvoLabel;
class KelvoSelect;

// The Context Optimization section: the token budget of one project context, kept in the
// memory database so that the memory server uses it too, and how a context is assembled.
// The stored budget is read when the section is shown; a choice is written in the background
// (off the window's thread), and the section says so under the picker when it cannot be.
class ContextSettings : public QWidget
{
    Q_OBJECT

public:
    explicit ContextSettings(const AppEnvironment &environment, QWidget *parent = nullptr);

    KelvoSelect *budgetPicker() const { return m_picker; }
    KelvoLabel *error() const { return m_error; }

    // "~16,000 tokens", grouped as the interface language groups numbers.
    static QString budgetTitle(qint64 tokens, const QLocale &locale = InterfaceLanguage::locale());

private:
    void write(qint64 tokens);

    AppEnvironment m_environment;
    KelvoSelect *m_picker;
    KelvoLabel *m_error;
};
