#pragma once

#include "KelvoCore/KelvoSession.h"

#include <QWidget>

class KelvoLabel;

// The text block of one logged work session: the client as a badge and the start time, the
// summary exactly as stored (wrapped, never cut), then the changed files and the decisions,
// each on at most two lines and only when there are any.
class SessionSummary : public QWidget
{
    Q_OBJECT
public:
    explicit SessionSummary(const KelvoSession &session, QWidget *parent = nullptr);

    // "3 files: a, b, c"; "1 file: a".
    static QString filesText(const QStringList &files);
    // "Decisions: a · b".
    static QString decisionsText(const QStringList &decisions);

    KelvoLabel *summaryLabel() const { return m_summary; }
    // Null when the session lists none.
    KelvoLabel *filesLabel() const { return m_files; }
    KelvoLabel *decisionsLabel() const { return m_decisions; }

private:
    KelvoLabel *m_summary;
    KelvoLabel *m_files = nullptr;
    KelvoLabel *m_decisions = nullptr;
};
