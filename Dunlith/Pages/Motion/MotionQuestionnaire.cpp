/*
 * Stacks the cards of the form in one column and keeps them in step with the model. The
 * constructor builds the cards, puts five of them in small layouts of their own so that setCard()
 * can fill a place without knowing its index in the column, and connects six model signals to
 * refresh(). That in turn calls refresh() on the cards that rely on it, such as the project card.
 * The Tab order is taken from the layout again after each of these steps.
 */
#include "Pages/Motion/MotionQuestionnaire.h"

#include "DesignSystem/Components/TabOrder.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Accounts/ClaudeAccountPicker.h"
#include "Pages/Motion/AssetsCard.h"
#include "Pages/Motion/AudienceCard.h"
#include "Pages/Motion/FormatDurationCard.h"
#include "Pages/Motion/GenerateCard.h"
#include "Pages/Motion/IdeaCard.h"
#include "Pages/Motion/MotionProjectCard.h"
#include "Pages/Motion/MotionCard.h"
#include "Pages/Motion/MusicCard.h"
#include "Pages/Motion/VisualStyleCard.h"
#include "Pages/Motion/VoiceCard.h"

#include <QVBoxLayout>

// Members are initialised in the order the class declares them: m_accountCard comes before
// m_picker there, so it exists when the picker takes it as parent.
MotionQuestionnaire::MotionQuestionnaire(MotionStudioModel *model, ProfileManager *manager,
                                         ClaudeAccountsModel *accounts, PathChooser::Function choose, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_layout(new QVBoxLayout(this))
    , m_accountCard(new MotionCard(tr("Claude account"), QStringLiteral("person.2.circle"), this))
    , m_picker(new ClaudeAccountPicker(
          manager, accounts, ClaudeAccountPicker::Choice::selectable,
          tr("The analysis, the prompt and the video build run on this account's subscription."), m_accountCard))
    , m_format(new FormatDurationCard(model, this))
    , m_audience(new AudienceCard(model, this))
    , m_style(new VisualStyleCard(model, this))
    , m_generate(new GenerateCard(model, this))
    , m_project(new MotionProjectCard(model, this))
    , m_idea(new IdeaCard(model, this))
    , m_assets(new AssetsCard(model, choose, this))
    , m_voice(new VoiceCard(model, this))
    , m_music(new MusicCard(model, choose, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_accountCard->addItem(m_picker);
    m_layout->addWidget(m_accountCard);
    // The order of these calls is the order on screen: account, project, idea, format, audience,
    // style, assets, voice, music, generate.
    addPlace(Place::project)->addWidget(m_project);
    addPlace(Place::idea)->addWidget(m_idea);
    m_layout->addWidget(m_format);
    m_layout->addWidget(m_audience);
    m_layout->addWidget(m_style);
    addPlace(Place::assets)->addWidget(m_assets);
    addPlace(Place::voice)->addWidget(m_voice);
    addPlace(Place::music)->addWidget(m_music);
    m_layout->addWidget(m_generate);
    m_layout->addStretch(1);

    // Set before the connection below, so showing the current account does not write it back to
    // the model.
    m_picker->setSelection(model->accountId());
    connect(m_picker, &ClaudeAccountPicker::selectionChanged, model, [model](const std::optional<QString> &id) {
        // An unset id leaves the model's account as it is.
        if (id)
            model->setAccountId(*id);
    });
    connect(model, &MotionStudioModel::accountChanged, m_picker, [this] { m_picker->setSelection(m_model->accountId()); });
    for (auto signal : {&MotionStudioModel::briefChanged, &MotionStudioModel::analysisChanged,
                        &MotionStudioModel::workingChanged, &MotionStudioModel::analyzingChanged,
                        &MotionStudioModel::modelChanged, &MotionStudioModel::projectsChanged})
        connect(model, signal, this, &MotionQuestionnaire::refresh);
    TabOrder::followLayout(this);
}

bool MotionQuestionnaire::focusNextPrevChild(bool next)
{
    // The cards make some of their controls again as the brief and the lists change, and
    // those come last in Qt's order: Tab goes down the column as it reads.
    TabOrder::followLayout(this);
    return QWidget::focusNextPrevChild(next);
}

// Adds an empty layout at the column's present end and remembers it under its place. The layout
// stays in m_layout, so a card put in later appears at the same spot between its neighbours. It
// has to run for a place before setCard() uses that place, as value() gives null for an unknown
// key.
QVBoxLayout *MotionQuestionnaire::addPlace(Place place)
{
    auto *slot = new QVBoxLayout;
    slot->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(slot);
    m_places.insert(place, slot);
    return slot;
}

void MotionQuestionnaire::setCard(Place place, QWidget *card)
{
    QVBoxLayout *slot = m_places.value(place);
    while (QLayoutItem *old = slot->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    card->setParent(this);
    slot->addWidget(card);
    TabOrder::followLayout(this);
}

void MotionQuestionnaire::refresh()
{
    m_format->refresh();
    m_audience->refresh();
    m_style->refresh();
    m_generate->refresh();
    m_project->refresh();
    m_idea->refresh();
    m_assets->refresh();
    m_music->refresh();
    TabOrder::followLayout(this);
}
