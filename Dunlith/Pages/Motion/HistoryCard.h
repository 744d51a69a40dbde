#pragma once

#include "DesignSystem/Components/KelvoSurface.h"

class HistoryRow;
class MotionStudioModel;
class QAbstractButton;
class QVBoxLayout;

// The designed videos of the history behind a header that opens and closes the list, with
// the number of entries. Shown only while the history holds an entry.
class HistoryCard : public KelvoSurface
{
    Q_OBJECT
public:
    explicit HistoryCard(MotionStudioModel *model, QWidget *parent = nullptr);

    void refresh();
    QAbstractButton *header() const { return m_header; }
    const QList<HistoryRow *> &rows() const { return m_rows; }

private:
    void rebuildRows();

    MotionStudioModel *m_model;
    QAbstractButton *m_header;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<HistoryRow *> m_rows;
};
