#pragma once

#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoStore.h"

#include <QAbstractButton>

class KelvoLabel;

// One project of the list view as a row that opens it when clicked: icon, name over its
// summary (else its folder), status badge unless active, the share of done tasks, the
// number of memories and the last activity.
class ProjectRow : public QAbstractButton
{
    Q_OBJECT
public:
    ProjectRow(const KelvoProject &project, const KelvoStore::ProjectStats &stats, QWidget *parent = nullptr);

    const KelvoProject &project() const { return m_project; }
    // A 1-point line above the row, between it and the row before.
    void setDividerAbove(bool divider);
    bool hasDividerAbove() const { return m_divider; }

    // "13 %" for 1 of 8 tasks done; "—" without tasks.
    static QString percentText(const KelvoStore::ProjectStats &stats);
    KelvoLabel *detailLabel() const { return m_detail; }
    KelvoLabel *percentLabel() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KelvoProject m_project;
    KelvoLabel *m_detail;
    KelvoLabel *m_percent;
    bool m_divider = false;
};
