#pragma once

#include "Motion/MotionAnalysis.h"
#include "Pages/Motion/MotionCard.h"

class IdeaRow;
class KelvoButton;
class MotionChipRow;
class MotionStudioModel;
class QVBoxLayout;
class TextArea;
class TextInput;

// The analysis's video proposals (or the six kinds of video without one), the brief's kind
// and request, and a button that asks Claude for settings matching the user's own idea.
class IdeaCard : public MotionCard
{
    Q_OBJECT
public:
    explicit IdeaCard(MotionStudioModel *model, QWidget *parent = nullptr);

    void refresh();

    const QList<IdeaRow *> &rows() const { return m_rows; }
    MotionChipRow *kinds() const { return m_kinds; }
    TextInput *kind() const { return m_kind; }
    TextArea *request() const { return m_request; }
    KelvoButton *recommendButton() const { return m_recommend; }

    // "Ad: <request>", or the request alone without a kind.
    static QString customIdea(const QString &kind, const QString &request);

private:
    void showRows(const QList<MotionAnalysis::Idea> &ideas);
    void chooseKind(int index);

    MotionStudioModel *m_model;
    QVBoxLayout *m_rowsLayout;
    QList<IdeaRow *> m_rows;
    QStringList m_rowTitles;
    MotionChipRow *m_kinds;
    TextInput *m_kind;
    TextArea *m_request;
    KelvoButton *m_recommend;
};
