#pragma once

#include "Shell/Model/AppEnvironment.h"

#include <QScrollArea>

#include <optional>

class KelvoSelect;
class PromptEngineerModel;
class QBoxLayout;
class QVBoxLayout;
class QWidget;
class ToastBand;

// The prompt engineer: the request form beside (or above, when narrow) the output column
// with the result, the saved prompts and the ways to send a prompt on.
class PromptEngineerPage : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int wideLayoutWidth = 900;
    static constexpr int formWidth = 380;

    PromptEngineerPage(const AppEnvironment &environment, PromptEngineerModel *model, QWidget *parent = nullptr);
    // The page of the main window, with the desktop's clipboard and browser.
    PromptEngineerPage(const AppEnvironment &environment, QWidget *parent = nullptr);

    PromptEngineerModel *model() const { return m_model; }
    QWidget *formColumn() const { return m_form; }
    QWidget *outputColumn() const { return m_output; }
    // The width of the page's content, which chooses the layout.
    int contentWidth() const;
    // The line under the project: "12 memories available · ~/Code/shop", the count in the
    // grammatical number and digit grouping of the interface language.
    static QString memoryCountText(qint64 count, const std::optional<QString> &folder);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateToast();
    void updateColumns();
    void fitContent();
    void bringResultIntoView();
    void rebuildEngineArea();
    void rebuildOutput();
    void rebuildSaved();
    QWidget *buildForm();
    QWidget *apiSettings();
    KelvoSelect *modelSelect(QWidget *parent);
    QWidget *accountPicker(QWidget *parent);

    AppEnvironment m_environment;
    PromptEngineerModel *m_model;
    QVBoxLayout *m_content = nullptr;
    ToastBand *m_notices = nullptr;
    QBoxLayout *m_columns = nullptr;
    QWidget *m_form = nullptr;
    QWidget *m_output = nullptr;
    QVBoxLayout *m_engineArea = nullptr;
    QVBoxLayout *m_mainArea = nullptr;
    QVBoxLayout *m_savedArea = nullptr;
    bool m_loaded = false;
};

void registerPromptEngineerPages(class PageRegistry &pages);
