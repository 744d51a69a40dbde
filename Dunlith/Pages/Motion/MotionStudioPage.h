#pragma once

#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Motion/PathChooser.h"

#include <QScrollArea>

class MotionOutput;
class MotionQuestionnaire;
class MotionSignInBanner;
class QBoxLayout;
class Toast;
class ToastBand;
struct AppEnvironment;

// The motion studio: a header, the sign-in banner while Claude Code is not connected, the
// one notice, then the questionnaire beside the output (one above the other when the
// content is narrower than wideFrom). Made afresh each time it is shown; it restores the
// brief when first shown.
class MotionStudioPage : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 1040;
    static constexpr int questionnaireWidth = 460;
    static constexpr int widest = 1400;
    static constexpr int padding = 32;

    // `choose` asks for the folders and tracks (the desktop's open dialog by default).
    MotionStudioPage(const AppEnvironment &environment, MotionStudioServices services,
                     PathChooser::Function choose = &PathChooser::ask, QWidget *parent = nullptr);

    MotionStudioModel *model() const { return m_model; }
    MotionQuestionnaire *questionnaire() const { return m_questionnaire; }
    MotionOutput *output() const { return m_output; }
    MotionSignInBanner *banner() const { return m_banner; }
    // The notice shown; null without one.
    Toast *notice() const;
    bool isWide() const { return m_wide; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *header();
    void showNotice();
    void arrange(int contentWidth);

    MotionStudioModel *m_model;
    QWidget *m_column;
    MotionSignInBanner *m_banner;
    ToastBand *m_notices = nullptr;
    QBoxLayout *m_columns;
    MotionQuestionnaire *m_questionnaire;
    MotionOutput *m_output;
    bool m_wide = false;
    bool m_loaded = false;
};
