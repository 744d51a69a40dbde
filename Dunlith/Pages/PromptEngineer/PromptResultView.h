#pragma once

#include <QWidget>

class PromptEngineerModel;
class QGridLayout;
class QVBoxLayout;
class TextArea;

// One generated prompt: the objective and engine, the actions, the prompt (or its editor),
// the token estimates and the cards of the lists the engine assembled. It owns no data:
// it shows the page model's result and calls the model's actions.
class PromptResultView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 260;

    explicit PromptResultView(PromptEngineerModel *model, QWidget *parent = nullptr);

    // The editor while editing; null otherwise.
    TextArea *editor() const { return m_editor; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void rebuildCards();
    QWidget *resultCard();
    QWidget *tokenCard();
    void placeCards();

    PromptEngineerModel *m_model;
    QVBoxLayout *m_layout;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_cards;
    TextArea *m_editor = nullptr;
    int m_columns = 0;

    bool m_writing = false;
};
