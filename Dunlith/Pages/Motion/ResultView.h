#pragma once

#include "Motion/MotionResult.h"

#include <QWidget>

class KelvoButton;
class MotionStudioModel;
class QVBoxLayout;
class TextArea;
class TextInput;

// One designed video as a column of cards: the header with the build actions, Claude's
// open questions with answer fields, the storyboard, the voice-over, the music and the
// prompt for Claude Code (shown or edited). Made again for each new plan; an edit of the
// prompt or an answer only updates it.
class ResultView : public QWidget
{
    Q_OBJECT
public:
    ResultView(MotionStudioModel *model, const MotionResult &result, QWidget *parent = nullptr);

    // Follows the flags and the edited prompt of the model.
    void refresh();

    KelvoButton *buildButton() const { return m_build; }
    KelvoButton *copyButton() const { return m_copy; }
    KelvoButton *editButton() const { return m_edit; }
    KelvoButton *regenerateButton() const { return m_regenerate; }
    KelvoButton *answersButton() const { return m_answers; }
    const QList<TextInput *> &answerFields() const { return m_answerFields; }
    QString storyboardTitle() const { return m_storyboardTitle; }
    QStringList sceneTimes() const { return m_sceneTimes; }
    TextArea *promptEditor() const { return m_editor; }
    QString shownPrompt() const;

signals:
    void copyRequested(const QString &text);

private:
    QWidget *header(const MotionResult &result);
    QWidget *questions(const QStringList &questions);
    QWidget *storyboard(const QList<MotionScene> &scenes);
    QWidget *textCard(const QString &title, const QString &symbol, const QString &text);
    QWidget *promptCard(const MotionResult &result);

    MotionStudioModel *m_model;
    KelvoButton *m_build = nullptr;
    KelvoButton *m_copy = nullptr;
    KelvoButton *m_edit = nullptr;
    KelvoButton *m_regenerate = nullptr;
    KelvoButton *m_answers = nullptr;
    QList<TextInput *> m_answerFields;
    QString m_storyboardTitle;
    QStringList m_sceneTimes;
    QWidget *m_promptText = nullptr;
    TextArea *m_editor = nullptr;
};
