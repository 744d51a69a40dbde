#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>

class ActivityModel;
class KelvoButton;
class KelvoLabel;
class KelvoSelect;
class OpenableListView;
class QStackedWidget;
class SessionDetail;
class TimelineListModel;
struct AppEnvironment;

// The AI Activity page: the timeline of Claude Code sessions and memory sessions, grouped by
// day, filtered by the header's selects, with the selected item's detail at the side. Reads
// the memory when shown and on Refresh; writes nothing. Esc closes the detail. The keyboard
// follows the detail: into it when it covers the list the keyboard was on, back to the list
// when it closes with the keyboard in it.
class AIActivityPage : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    enum class Content { loading, empty, list };
    static constexpr int detailWidth = 340;
    // Below this width beside the detail, the open detail covers the list instead.
    static constexpr int leastListWidth = 360;

    // `clock` defaults to the current time.
    explicit AIActivityPage(const AppEnvironment &environment, Clock clock = {}, QWidget *parent = nullptr);

    ActivityModel *model() const { return m_model; }
    TimelineListModel *listModel() const { return m_list; }
    OpenableListView *listView() const { return m_view; }
    Content content() const;
    // The counts line as shown.
    QString countsText() const;
    KelvoButton *refreshButton() const { return m_refresh; }
    // project, AI, account, date, status
    QList<KelvoSelect *> filterSelects() const;
    // Null while no item is selected and visible.
    SessionDetail *detail() const { return m_detail; }
    // The section title of a day, before upper-casing.
    QString dayTitle(const QDate &day) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFilters();
    void showTimeline();
    void showCounts();
    void showLoading(bool loading);
    void showDetail();
    void arrangeBody();
    void updateProjectOptions();
    void updateSourceOptions();
    void applyFilterChange(const std::function<void(struct ActivityFilter &)> &change);

    Clock m_clock;
    ActivityModel *m_model;
    TimelineListModel *m_list;
    bool m_appeared = false;
    KelvoLabel *m_counts = nullptr;
    QWidget *m_spinner = nullptr;
    KelvoButton *m_refresh = nullptr;
    KelvoSelect *m_project = nullptr;
    KelvoSelect *m_provider = nullptr;
    KelvoSelect *m_account = nullptr;
    KelvoSelect *m_days = nullptr;
    KelvoSelect *m_status = nullptr;
    QStackedWidget *m_stack = nullptr;
    class QHBoxLayout *m_body = nullptr;
    OpenableListView *m_view = nullptr;
    QWidget *m_detailLine = nullptr;
    SessionDetail *m_detail = nullptr;
};
