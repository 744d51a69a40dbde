#pragma once

#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoStore.h"

#include <QAbstractButton>

class AnimatedValue;
class KelvoLabel;

// One project of the grid as a card that opens it when clicked: icon, name and last
// activity, status badge unless active, the summary on two lines, the task progress and
// the memory and last-client figures. Lighter while the pointer is over it.
class ProjectCard : public QAbstractButton
{
    Q_OBJECT
public:
    ProjectCard(const KelvoProject &project, const KelvoStore::ProjectStats &stats, QWidget *parent = nullptr);

    const KelvoProject &project() const { return m_project; }
    bool isHovered() const { return m_hovered; }

    // "1 of 8 tasks done", "1 of 1 task done".
    static QString progressText(const KelvoStore::ProjectStats &stats);
    // "1 memory", "10,040 memories".
    static QString memoriesText(qint64 count);
    // The summary, or the placeholder when it is empty.
    KelvoLabel *summaryLabel() const { return m_summary; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setHovered(bool hovered);

    KelvoProject m_project;
    KelvoLabel *m_summary;
    bool m_hovered = false;
    AnimatedValue *m_hover;
};
