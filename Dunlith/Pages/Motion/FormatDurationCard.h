#pragma once

#include "Pages/Motion/MotionCard.h"

class KelvoLabel;
class KelvoSelect;
class MotionChipRow;
class MotionChoiceSlot;
class MotionRecommendation;
class MotionStudioModel;
class QVBoxLayout;

// The brief's main format, the other formats and colour themes rendered with it, the count
// of videos that makes, and the duration with the idea's recommendation.
class FormatDurationCard : public MotionCard
{
    Q_OBJECT
public:
    explicit FormatDurationCard(MotionStudioModel *model, QWidget *parent = nullptr);

    void refresh();

    KelvoSelect *format() const { return m_format; }
    MotionChipRow *extraFormats() const { return m_extra; }
    MotionChipRow *themes() const { return m_themes; }
    KelvoLabel *themeHint() const { return m_themeHint; }
    // Shown only while the brief renders two videos or more.
    QWidget *variants() const { return m_variants; }
    QString variantsText() const { return m_variantsText; }
    MotionChoiceSlot *duration() const { return m_duration; }
    KelvoLabel *durationHint() const { return m_durationHint; }
    MotionRecommendation *recommendation() const { return m_recommendation; }

    // "30 s", with a star before the recommended duration.
    static QString durationTitle(qint64 seconds, bool recommended);

private:
    void toggleExtra(int index);
    void toggleTheme(int index);
    void showVariants(qsizetype count);

    MotionStudioModel *m_model;
    KelvoSelect *m_format;
    MotionChipRow *m_extra;
    MotionChipRow *m_themes;
    KelvoLabel *m_themeHint;
    QWidget *m_variants;
    QVBoxLayout *m_variantsLayout;
    QWidget *m_badge = nullptr;
    QString m_variantsText;
    MotionChoiceSlot *m_duration;
    KelvoLabel *m_durationHint;
    MotionRecommendation *m_recommendation;
};
