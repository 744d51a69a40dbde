#pragma once

#include <QDateTime>
#include <QScrollArea>

#include <functional>

class AdaptiveGrid;
class AnalyticsModel;
class KelvoLabel;
class KelvoSegmented;
class KelvoToggle;
class QChartView;
class QVBoxLayout;
struct AppEnvironment;

// The Analytics page: six figure cards, the daily token chart, the context, sessions and
// share charts and the memory-efficiency card of one AnalyticsReport, over 7, 30 or 90 days.
class AnalyticsPage : public QScrollArea
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int maximumContentWidth = 1400;

    // `clock` defaults to the current time.
    explicit AnalyticsPage(const AppEnvironment &environment, Clock clock = {}, QWidget *parent = nullptr);

    AnalyticsModel *model() const { return m_model; }
    KelvoSegmented *periodPicker() const { return m_period; }
    // "since" the first instant the figures count, beside the period picker.
    QString periodStart() const;
    KelvoToggle *cacheReadsToggle() const { return m_hideCacheReads; }
    bool showsLoadingCard() const;
    // The figure cards' (label, value, hint), in order.
    QList<std::array<QString, 3>> figures() const { return m_figures; }
    // The memory card's texts, in reading order.
    QStringList memoryTexts() const { return m_memoryTexts; }
    // The chart of a card, by card title; null when the card shows "No data for this period.".
    QChartView *chart(const QString &title) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    void showReport();
    void showDailyChart();
    void updateLoading();
    QWidget *figureCards();
    // A card under a title and a note given as source texts of the string table (the title
    // also names the card's chart).
    QWidget *chartCard(const QString &title, const QString &note, QWidget *content);
    QWidget *chartOrNothing(const QString &title, QChartView *chart);
    QWidget *memoryCard();

    AnalyticsModel *m_model;
    bool m_appeared = false;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_spinner = nullptr;
    KelvoLabel *m_since = nullptr;
    KelvoSegmented *m_period = nullptr;
    QWidget *m_loadingCard = nullptr;
    QWidget *m_reportArea = nullptr;
    QVBoxLayout *m_dailyLayout = nullptr;
    QWidget *m_dailyContent = nullptr;
    KelvoToggle *m_hideCacheReads = nullptr;
    QMap<QString, QChartView *> m_charts;
    QList<std::array<QString, 3>> m_figures;
    QStringList m_memoryTexts;
};
