/*
 * Puts the motion studio together: it makes the model, hands it to the questionnaire and the
 * output, and connects the banner, the notices and the clipboard. The questionnaire and the output
 * share state through the model and its signals, not with each other. The model's load calls wait
 * for the first show. Resize events of the column, caught by an event filter, drive arrange(),
 * which sets the questionnaire beside the output or above it.
 */
#include "Pages/Motion/MotionStudioPage.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/ToastBand.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Pages/Motion/MotionOutput.h"
#include "Pages/Motion/MotionQuestionnaire.h"
#include "Pages/Motion/MotionSignInBanner.h"
#include "Shell/Model/AppEnvironment.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The questionnaire and the output read the model in their constructors, so m_model has to be
// declared before them in the class, and m_column before the widgets that take it as parent. The
// declaration order counts, not the order of this list.
MotionStudioPage::MotionStudioPage(const AppEnvironment &environment, MotionStudioServices services,
                                   PathChooser::Function choose, QWidget *parent)
    : QScrollArea(parent)
    , m_model(new MotionStudioModel(environment.kelvo, environment.manager, environment.claudeAccounts,
                                    *environment.preferences, std::move(services), this))
    , m_column(new QWidget(this))
    , m_banner(new MotionSignInBanner(m_column))
    , m_columns(new QBoxLayout(QBoxLayout::TopToBottom))
    , m_questionnaire(new MotionQuestionnaire(m_model, environment.manager, environment.claudeAccounts, std::move(choose),
                                              m_column))
    , m_output(new MotionOutput(m_model, m_column))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    ScrollFocus::attach(this, tr("Motion Studio"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *holder = new QWidget(this);
    auto *holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    // The column grows with the page up to its maximum width; beyond that the stretch after it
    // takes the rest, so the column stays at the leading edge.
    holderRow->addWidget(m_column, 1, Qt::AlignTop);
    holderRow->addStretch(0);
    m_column->setMaximumWidth(widest);

    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(24);
    layout->addWidget(header());
    layout->addWidget(m_banner);
    m_columns->setSpacing(24);
    m_columns->addWidget(m_questionnaire, 0, Qt::AlignTop);
    m_columns->addWidget(m_output, 1, Qt::AlignTop);
    layout->addLayout(m_columns);
    layout->addStretch(1);
    setWidget(holder);
    // A notice takes a band under the page, where the user is: it never pushes the cards under
    // the pointer nor covers a control (Listen, after a failed preview).
    m_notices = new ToastBand(this, [this](int band) { setViewportMargins(0, 0, 0, band); });
    // The window's background shows through: the page draws no surface of its own.
    viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);

    // The answer can be unset as well as true or false. Only a definite false shows the banner, so
    // it stays hidden while the answer is unknown.
    m_banner->setVisible(m_model->claudeSignedIn() == std::optional<bool>(false));
    connect(m_model, &MotionStudioModel::claudeSignedInChanged, m_banner,
            [this] { m_banner->setVisible(m_model->claudeSignedIn() == std::optional<bool>(false)); });
    connect(m_banner->checkAgainButton(), &KelvoButton::clicked, m_model, &MotionStudioModel::checkSignInAgain);
    // The account is read at the click, not when connecting, so the one chosen by then is signed
    // in.
    connect(m_banner->connectButton(), &KelvoButton::clicked, m_model, [this] { m_model->signIn(m_model->account()); });
    connect(m_model, &MotionStudioModel::noticeChanged, this, &MotionStudioPage::showNotice);
    connect(m_output, &MotionOutput::copyRequested, m_model, [this](const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        m_model->setNotice(MotionNotice {tr("Prompt copied"), std::nullopt, KelvoTone::success});
    });
    m_column->installEventFilter(this);
    arrange(0);
}

QWidget *MotionStudioPage::header()
{
    auto *header = new QWidget(m_column);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(new KelvoLabel(tr("Motion Studio"), KelvoFont::h1(), KelvoColor::textPrimary(), header));
    auto *line = new KelvoLabel(tr("Pick a project and analyse it: Claude proposes videos with every setting "
                                   "recommended. Keep them, or change anything. Claude Code then builds the video and "
                                   "checks every step."),
                                KelvoFont::body(), KelvoColor::textSecondary(), header);
    line->setWrapping(true);
    layout->addWidget(line);
    return header;
}

void MotionStudioPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_loaded)
        return;
    // Set before the calls, so a show event that arrives while they run cannot start a second
    // load. Later shows load nothing.
    m_loaded = true;
    m_model->load();
    m_model->loadVoices();
}

bool MotionStudioPage::eventFilter(QObject *watched, QEvent *event)
{
    // The left and right padding come off, as arrange() expects the width the two columns can
    // really use. The event still goes on to the base class.
    if (watched == m_column && event->type() == QEvent::Resize)
        arrange(m_column->width() - 2 * padding);
    return QScrollArea::eventFilter(watched, event);
}

// Places the questionnaire to the left of the output from wideFrom on, that width included, and
// above it when there is less room. Returns early when the flag and the direction already agree,
// so dragging the window's edge changes the layout only when the limit is crossed.
void MotionStudioPage::arrange(int contentWidth)
{
    const bool wide = contentWidth >= wideFrom;
    if (wide == m_wide && m_columns->direction() == (wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_wide = wide;
    m_columns->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide)
        m_questionnaire->setFixedWidth(questionnaireWidth);
    else {
        // setFixedWidth() sets both the minimum and the maximum, so both are undone here;
        // otherwise the questionnaire would keep its fixed width in the stacked layout.
        m_questionnaire->setMinimumWidth(0);
        m_questionnaire->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

Toast *MotionStudioPage::notice() const
{
    return m_notices->toast();
}

void MotionStudioPage::showNotice()
{
    const std::optional<MotionNotice> &notice = m_model->notice();
    if (!notice) {
        m_notices->clear();
        return;
    }
    // The callback clears the notice in the model and not in the band, so the model stays the one
    // holder of the current notice; noticeChanged then leads back here.
    m_notices->show(notice->title, notice->message, notice->tone, [model = m_model] { model->setNotice(std::nullopt); });
}
