#include "Pages/PromptEngineer/PromptEngineerPage.h"

#include "DesignSystem/Components/ButtonHold.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/LoadingState.h"
#include "DesignSystem/Components/PlainTextButton.h"
#include "DesignSystem/Components/ScrollFocus.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Components/ToastBand.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "Accounts/ProfileManager.h"
#include "Base/KelvoError.h"
#include "ClaudeDesktop/ClaudeApp.h"
#include "Pages/PromptEngineer/PromptResultView.h"
#include "Pages/Accounts/ClaudeAccountPicker.h"
#include "PromptEngineer/PromptEngineerModel.h"
#include "Shell/Model/PageRegistry.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int pagePadding = 32;
constexpr int maximumContentWidth = 1400;
constexpr int stateMinimumHeight = 240;
constexpr int formPadding = 16;
// The engines' three long titles fit the form column with less than the usual segment padding;
// longer translations with less still, down to this.
constexpr int compactSegmentPadding = 8;
constexpr int leastSegmentPadding = 4;
// Room above a result brought into view.
constexpr int revealedResultMargin = 16;

// A button drawn as nothing but what its layout holds: the whole block takes the click.
class ChromelessButton : public QAbstractButton
{
public:
    explicit ChromelessButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override {}
};

KelvoLabel *text(const QString &content, const QFont &font, const KelvoColor &color, QWidget *parent)
{
    auto *shown = new KelvoLabel(content, font, color, parent);
    shown->setWrapping(true);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return shown;
}

// One labelled row of the form: the title in capitals above its control.
QWidget *field(const QString &title, QWidget *control, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!title.isEmpty()) {
        auto *label = new KelvoLabel(title, KelvoFont::metadata(), KelvoColor::textTertiary(),
                                     row);
        label->setUppercase(true);
        layout->addWidget(label);
    }
    control->setParent(row);
    layout->addWidget(control);
    KelvoFieldChrome::labelFieldsIn(row, title);
    return row;
}

template <typename E>
KelvoOptions optionsOf(QString (*titleOf)(E))
{
    KelvoOptions options;
    for (const E value : allCases<E>())
        options.append({QVariant::fromValue(int(value)), titleOf(value)});
    return options;
}

void clear(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        if (item->layout())
            clear(item->layout());
        delete item;
    }
}

// A surface filled with a colour token, following the appearance.
class Fill : public QWidget
{
public:
    Fill(const KelvoColor &color, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_color(&color)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color->color()); }

private:
    const KelvoColor *m_color;
};

QWidget *stateCard(QWidget *state)
{
    state->setMinimumHeight(stateMinimumHeight);
    return kelvoSurface(state, 14, KelvoColor::surface(), 16);
}

PromptEngineerModel::Seams desktopSeams()
{
    PromptEngineerModel::Seams seams;
    seams.copyText = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    seams.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    seams.claudeDesktopInstalled = [] { return ClaudeApp::executable().has_value(); };
    seams.startClaudeDesktop = [] {
        try {
            ClaudeApp::start({});
        } catch (const KelvoError &) {
            // Claude Desktop reports nothing more to the page: the prompt is on the clipboard.
        }
    };
    seams.locale = InterfaceLanguage::locale();
    return seams;
}

} // namespace

PromptEngineerPage::PromptEngineerPage(const AppEnvironment &environment, QWidget *parent)
    : PromptEngineerPage(environment, nullptr, parent)
{
}

PromptEngineerPage::PromptEngineerPage(const AppEnvironment &environment, PromptEngineerModel *model, QWidget *parent)
    : QScrollArea(parent)
    , m_environment(environment)
    , m_model(model ? model : new PromptEngineerModel(environment, desktopSeams(), this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollFocus::attach(this, tr("Prompt Engineer"));
    auto *page = new Fill(KelvoColor::background());
    setWidget(page);
    // The page is as wide as the view and as tall as its wrapped content needs.
    page->installEventFilter(this);
    viewport()->installEventFilter(this);

    m_content = new QVBoxLayout(page);
    m_content->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    m_content->setSpacing(24);
    m_content->addWidget(text(tr("Prompt Engineer"), KelvoFont::h1(), KelvoColor::textPrimary(), page));
    m_content->itemAt(0)->widget()->setContentsMargins(0, 0, 0, 0);
    m_content->addWidget(text(tr("Turns a request into precise instructions, using only what Kelvo AI knows about the "
                                 "project."),
                              KelvoFont::body(), KelvoColor::textSecondary(), page));
    m_content->setSpacing(4);

    // The notices of copying, saving and sending take a band under the page: none of them
    // moves the result's buttons under the pointer or covers them.
    m_notices = new ToastBand(this, [this](int band) { setViewportMargins(0, 0, 0, band); });

    auto *columnsHolder = new QWidget(page);
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, columnsHolder);
    m_columns->setContentsMargins(0, 20, 0, 0);
    m_columns->setSpacing(24);
    m_form = kelvoSurface(buildForm(), 14, KelvoColor::surface(), formPadding);
    m_output = new QWidget(columnsHolder);
    auto *outputLayout = new QVBoxLayout(m_output);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->setSpacing(24);
    m_mainArea = new QVBoxLayout;
    m_savedArea = new QVBoxLayout;
    m_savedArea->setSpacing(8);
    outputLayout->addLayout(m_mainArea);
    outputLayout->addLayout(m_savedArea);
    // Extra height goes below the content, never between its parts.
    outputLayout->addStretch(1);
    m_columns->addWidget(m_form, 0, Qt::AlignTop);
    m_columns->addWidget(m_output, 1);
    m_content->addWidget(columnsHolder);
    m_content->addStretch(1);

    connect(m_model, &PromptEngineerModel::toastChanged, this, &PromptEngineerPage::updateToast);
    connect(m_model, &PromptEngineerModel::resultChanged, this, &PromptEngineerPage::rebuildOutput);
    connect(m_model, &PromptEngineerModel::workingChanged, this, &PromptEngineerPage::rebuildOutput);
    connect(m_model, &PromptEngineerModel::savedChanged, this, &PromptEngineerPage::rebuildSaved);
    // Once the opened result is laid out.
    connect(m_model, &PromptEngineerModel::savedPromptOpened, this, &PromptEngineerPage::bringResultIntoView,
            Qt::QueuedConnection);
    auto *generate = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(generate, &QShortcut::activated, this, [this] {
        if (m_model->canGenerate())
            m_model->generate();
    });
    updateToast();
    rebuildOutput();
    rebuildSaved();
}

void PromptEngineerPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    m_model->load();
}

QWidget *PromptEngineerPage::buildForm()
{
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto *project = new KelvoSelect(tr("Project"), {}, form);
    auto *count = new KelvoLabel({}, KelvoFont::caption(), KelvoColor::textTertiary(), form);
    count->setMaximumLines(1);
    const auto fillProjects = [this, project, count] {
        KelvoOptions options {{QVariant(), tr("No project")}};
        for (const KelvoProject &entry : m_model->projects())
            options.append({entry.id, entry.name});
        const QSignalBlocker blocker(project);
        project->clear();
        for (const KelvoOption &option : options)
            project->addItem(option.title, option.value);
        project->setSelection(m_model->projectID() ? QVariant(*m_model->projectID()) : QVariant());
        count->setText(memoryCountText(m_model->memoryCount(), m_model->projectFolderText()));
        count->setVisible(m_model->project().has_value());
    };
    connect(m_model, &PromptEngineerModel::projectsChanged, project, fillProjects);
    connect(m_model, &PromptEngineerModel::projectIDChanged, project, fillProjects);
    connect(project, &KelvoSelect::selectionChanged, this, [this](const QVariant &value) {
        m_model->setProjectID(value.isValid() ? std::optional(value.toString()) : std::nullopt);
    });
    fillProjects();
    layout->addWidget(field(tr("Project"), project, form));
    layout->addWidget(count);

    auto *request = new TextArea(tr("Describe what you want to build\u2026"), 140, form);
    request->setFixedHeight(140);
    request->setText(m_model->text());
    connect(request, &TextArea::textChanged, m_model, &PromptEngineerModel::setText);
    connect(m_model, &PromptEngineerModel::textChanged, request, [this, request] {
        if (request->text() != m_model->text())
            request->setText(m_model->text());
    });
    layout->addWidget(field(tr("Request"), request, form));

    auto *mode = new KelvoSelect(tr("Mode"), optionsOf<PromptMode>(&title), form);
    mode->setSelection(int(m_model->mode()));
    auto *summaryLine = text(summary(m_model->mode()), KelvoFont::caption(), KelvoColor::textTertiary(), form);
    connect(mode, &KelvoSelect::selectionChanged, this,
            [this](const QVariant &value) { m_model->setMode(PromptMode(value.toInt())); });
    connect(m_model, &PromptEngineerModel::modeChanged, mode, [this, mode, summaryLine] {
        mode->setSelection(int(m_model->mode()));
        summaryLine->setText(summary(m_model->mode()));
    });
    auto *modeRow = new QWidget(form);
    auto *modeLayout = new QVBoxLayout(modeRow);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->setSpacing(4);
    modeLayout->addWidget(field(tr("Mode"), mode, modeRow));
    modeLayout->addWidget(summaryLine);
    layout->addWidget(modeRow);

    auto *target = new KelvoSegmented(optionsOf<PromptTarget>(&title), form);
    target->setSelection(int(m_model->target()));
    connect(target, &KelvoSegmented::selectionChanged, this,
            [this](const QVariant &value) { m_model->setTarget(PromptTarget(value.toInt())); });
    connect(m_model, &PromptEngineerModel::targetChanged, target,
            [this, target] { target->setSelection(int(m_model->target())); });
    layout->addWidget(field(tr("Target AI"), target, form));

    auto *engine = new KelvoSegmented(optionsOf<PromptEngineChoice>(&title), form);
    // Three long titles: with the usual segment padding they overflow the form column.
    const int formInside = formWidth - 2 * formPadding;
    for (int padding = compactSegmentPadding; padding >= leastSegmentPadding; --padding) {
        for (PlainTextButton *segment : engine->buttons())
            segment->setContentsMargins(padding, 0, padding, 0);
        if (engine->sizeHint().width() <= formInside)
            break;
    }
    engine->setSelection(int(m_model->engine()));
    connect(engine, &KelvoSegmented::selectionChanged, this,
            [this](const QVariant &value) { m_model->setEngine(PromptEngineChoice(value.toInt())); });
    auto *engineRow = new QWidget(form);
    auto *engineLayout = new QVBoxLayout(engineRow);
    engineLayout->setContentsMargins(0, 0, 0, 0);
    engineLayout->setSpacing(8);
    engineLayout->addWidget(field(tr("Engine"), engine, engineRow));
    m_engineArea = new QVBoxLayout;
    m_engineArea->setSpacing(8);
    engineLayout->addLayout(m_engineArea);
    layout->addWidget(engineRow);
    connect(m_model, &PromptEngineerModel::engineChanged, engine, [this, engine] {
        engine->setSelection(int(m_model->engine()));
        rebuildEngineArea();
    });
    connect(m_model, &PromptEngineerModel::apiKeyChanged, this, &PromptEngineerPage::rebuildEngineArea);
    rebuildEngineArea();

    auto *generate = new KelvoButton(tr("Generate Optimized Prompt"), KelvoButtonKind::Primary, KelvoControlSize::Large,
                                     form);
    generate->setObjectName(QStringLiteral("generateButton"));
    generate->setSymbol(QStringLiteral("wand.and.stars"));
    generate->setFullWidth(true);
    const auto updateGenerate = [this, generate] {
        generate->setText(m_model->working() ? tr("Generating\u2026") : tr("Generate Optimized Prompt"));
        ButtonHold::setAvailable(generate, m_model->canGenerate());
    };
    connect(m_model, &PromptEngineerModel::textChanged, generate, updateGenerate);
    connect(m_model, &PromptEngineerModel::workingChanged, generate, updateGenerate);
    connect(generate, &KelvoButton::clicked, m_model, &PromptEngineerModel::generate);
    updateGenerate();
    layout->addWidget(generate);
    return form;
}

void PromptEngineerPage::rebuildEngineArea()
{
    clear(m_engineArea);
    QWidget *holder = m_form;
    switch (m_model->engine()) {
    case PromptEngineChoice::local:
        m_engineArea->addWidget(text(tr("Runs on this computer from the project memory. Nothing leaves your computer, "
                                        "but the request is kept as written."),
                                     KelvoFont::caption(), KelvoColor::textTertiary(), holder));
        return;
    case PromptEngineChoice::claudeCode:
        m_engineArea->addWidget(modelSelect(holder));
        m_engineArea->addWidget(text(tr("Claude rewrites the request with the project memory, through Claude Code and "
                                        "your Claude subscription. No API key. Sends the request and the memory used "
                                        "to Claude."),
                                     KelvoFont::caption(), KelvoColor::textTertiary(), holder));
        if (QWidget *picker = accountPicker(holder))
            m_engineArea->addWidget(picker);
        return;
    case PromptEngineChoice::anthropic:
        m_engineArea->addWidget(apiSettings());
        return;
    }
}

// The model choice of both AI engines. It follows the model in place rather than being
// rebuilt: a change it makes itself arrives while it is still delivering its signal.
KelvoSelect *PromptEngineerPage::modelSelect(QWidget *parent)
{
    auto *select = new KelvoSelect(tr("Model"), optionsOf<ClaudeModel>(&title), parent);
    select->setObjectName(QStringLiteral("modelSelect"));
    select->setSelection(int(m_model->model()));
    connect(select, &KelvoSelect::selectionChanged, this,
            [this](const QVariant &value) { m_model->setModel(ClaudeModel(value.toInt())); });
    connect(m_model, &PromptEngineerModel::modelChanged, select,
            [this, select] { select->setSelection(int(m_model->model())); });
    return select;
}

// The Claude Code account the engine runs with; the mark shows the account a generation
// would use, the default one when the stored account is gone.
QWidget *PromptEngineerPage::accountPicker(QWidget *parent)
{
    if (!m_environment.manager || !m_environment.claudeAccounts)
        return nullptr;
    auto *picker = new ClaudeAccountPicker(m_environment.manager, m_environment.claudeAccounts,
                                           ClaudeAccountPicker::Choice::selectable, std::nullopt, parent);
    picker->setObjectName(QStringLiteral("accountPicker"));
    picker->setSelection(m_model->account().id);
    connect(picker, &ClaudeAccountPicker::selectionChanged, this, [this](const std::optional<QString> &id) {
        if (id)
            m_model->setAccountId(*id);
    });
    const auto follow = [this, picker] { picker->setSelection(m_model->account().id); };
    connect(m_model, &PromptEngineerModel::accountIdChanged, picker, follow);
    connect(m_environment.manager, &ProfileManager::profilesChanged, picker, follow);
    return picker;
}

QWidget *PromptEngineerPage::apiSettings()
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(modelSelect(area));

    auto *keyRow = new QHBoxLayout;
    keyRow->setSpacing(8);
    if (m_model->apiKey() && !m_model->apiKey()->isEmpty()) {
        keyRow->addWidget(new StatusIndicator(tr("API key saved in the keyring"), KelvoTone::success, {}, area));
        keyRow->addStretch();
        auto *remove = new KelvoButton(tr("Remove"), KelvoButtonKind::Ghost, KelvoControlSize::Small, area);
        connect(remove, &KelvoButton::clicked, m_model, &PromptEngineerModel::removeKey);
        keyRow->addWidget(remove);
    } else {
        auto *key = new TextInput(tr("Anthropic API key (sk-ant-\u2026)"), area);
        key->editor()->setEchoMode(QLineEdit::Password);
        key->setText(m_model->keyDraft());
        connect(key, &TextInput::textChanged, m_model, &PromptEngineerModel::setKeyDraft);
        auto *save = new KelvoButton(tr("Save"), KelvoButtonKind::Secondary, KelvoControlSize::Regular, area);
        const auto updateSave = [this, save] { save->setEnabled(m_model->canSaveKey()); };
        connect(m_model, &PromptEngineerModel::keyDraftChanged, save, updateSave);
        connect(m_model, &PromptEngineerModel::savingKeyChanged, save, updateSave);
        connect(save, &KelvoButton::clicked, m_model, &PromptEngineerModel::saveKey);
        updateSave();
        keyRow->addWidget(key, 1);
        keyRow->addWidget(save);
    }
    layout->addLayout(keyRow);
    layout->addWidget(text(tr("Uses your own key from console.anthropic.com, billed per use. A Claude subscription "
                              "(claude.ai) does not include API access. Only the request and the draft prompt are sent."),
                           KelvoFont::caption(), KelvoColor::textTertiary(), area));
    return area;
}

void PromptEngineerPage::updateToast()
{
    const auto &notice = m_model->toast();
    if (!notice) {
        m_notices->clear();
        return;
    }
    m_notices->show(notice->title, notice->message, notice->tone, [this] { m_model->setToast(std::nullopt); });
}

void PromptEngineerPage::rebuildOutput()
{
    const bool hasResult = m_model->result().has_value();
    if (hasResult && m_mainArea->count() == 1 && qobject_cast<PromptResultView *>(m_mainArea->itemAt(0)->widget()))
        return;
    clear(m_mainArea);
    if (hasResult)
        m_mainArea->addWidget(new PromptResultView(m_model, m_output));
    else if (m_model->working())
        m_mainArea->addWidget(stateCard(new LoadingState(tr("Building the prompt\u2026"))));
    else
        m_mainArea->addWidget(stateCard(new EmptyState(
            QStringLiteral("wand.and.stars"), tr("No prompt yet"),
            tr("Pick a project, describe the change, and generate. Kelvo AI adds the memory, files, constraints and "
               "checks it knows about."))));
}

void PromptEngineerPage::rebuildSaved()
{
    clear(m_savedArea);
    const QList<SavedPrompt> &saved = m_model->saved();
    if (saved.isEmpty())
        return;
    auto *heading = new KelvoLabel(tr("Saved prompts \u00b7 %1").arg(saved.size()), KelvoFont::metadata(),
                                   KelvoColor::textTertiary(), m_output);
    heading->setUppercase(true);
    m_savedArea->addWidget(heading);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < saved.size(); ++i) {
        const SavedPrompt entry = saved[i];
        if (i > 0) {
            auto *line = new Fill(KelvoColor::borderSecondary(), list);
            line->setFixedHeight(1);
            rows->addWidget(line);
        }
        auto *row = new QWidget(list);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(16, 8, 16, 8);
        rowLayout->setSpacing(12);
        const auto mode = fromRaw<PromptMode>(entry.mode);
        const auto target = fromRaw<PromptTarget>(entry.target);
        // The request on one line, cut at its end, over its details; the whole block opens it.
        auto *open = new ChromelessButton(row);
        open->setObjectName(QStringLiteral("savedPrompt"));
        open->setAccessibleName(entry.request);
        auto *texts = new QVBoxLayout(open);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        auto *request = new KelvoLabel(entry.request, KelvoFont::body(), KelvoColor::textPrimary(), open);
        auto *details = new KelvoLabel(tr("%1 \u00b7 %2 \u00b7 %3 \u00b7 %4")
                                           .arg(mode ? title(*mode) : entry.mode, target ? title(*target) : entry.target,
                                                entry.engine, KelvoFormat::relative(entry.createdAt)),
                                       KelvoFont::caption(), KelvoColor::textTertiary(), open);
        for (KelvoLabel *label : {request, details}) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(label);
        }
        connect(open, &QAbstractButton::clicked, this, [this, entry] { m_model->open(entry); });
        rowLayout->addWidget(open, 1);
        auto *remove =
            new IconButton(QStringLiteral("trash"), tr("Delete saved prompt"), {.size = KelvoControlSize::Small}, row);
        connect(remove, &IconButton::clicked, this, [this, entry] { m_model->remove(entry); });
        rowLayout->addWidget(remove);
        rows->addWidget(row);
    }
    m_savedArea->addWidget(kelvoSurface(list, 14, KelvoColor::surface(), 0));
}

int PromptEngineerPage::contentWidth() const
{
    // Measured as if the scroll bar were there, so that the layout it chooses never makes
    // the scroll bar come or go and flip the layout back.
    const int available = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    return std::min(available, maximumContentWidth + 2 * pagePadding) - 2 * pagePadding;
}

QString PromptEngineerPage::memoryCountText(qint64 count, const std::optional<QString> &folder)
{
    const QString text = KelvoFormat::counted(count, tr("%1 memory available"), tr("%1 memories available"));
    return folder ? text + QStringLiteral(" \u00b7 ") + *folder : text;
}

void PromptEngineerPage::updateColumns()
{
    const int width = contentWidth();
    widget()->setMaximumWidth(maximumContentWidth + 2 * pagePadding);
    const bool wide = width >= wideLayoutWidth;
    m_columns->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide) {
        m_form->setFixedWidth(formWidth);
    } else {
        m_form->setMinimumWidth(0);
        m_form->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void PromptEngineerPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateColumns();
    fitContent();
}

bool PromptEngineerPage::eventFilter(QObject *watched, QEvent *event)
{
    const bool pageLayout = watched == widget() && event->type() == QEvent::LayoutRequest;
    const bool viewportResized = watched == viewport() && event->type() == QEvent::Resize;
    if (pageLayout || viewportResized)
        QMetaObject::invokeMethod(this, &PromptEngineerPage::fitContent, Qt::QueuedConnection);
    return QScrollArea::eventFilter(watched, event);
}

void PromptEngineerPage::bringResultIntoView()
{
    QLayoutItem *shown = m_mainArea->count() > 0 ? m_mainArea->itemAt(0) : nullptr;
    if (!shown || !shown->widget())
        return;
    fitContent();
    // The result's top near the top of the view, unless it shows in the view's upper half.
    const int top = shown->widget()->mapTo(widget(), QPoint(0, 0)).y() - revealedResultMargin;
    QScrollBar *bar = verticalScrollBar();
    if (top < bar->value() || top > bar->value() + viewport()->height() / 2)
        bar->setValue(top);
}

void PromptEngineerPage::fitContent()
{
    QWidget *page = widget();
    const int width = viewport()->width();
    QLayout *layout = page->layout();
    layout->activate();
    const int wrapped = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : 0;
    const int height = std::max({wrapped, layout->totalMinimumSize().height(), viewport()->height()});
    if (page->size() != QSize(width, height))
        page->resize(width, height);
}

void registerPromptEngineerPages(PageRegistry &pages)
{
    pages.add(AppDestination::promptEngineer, [](const AppEnvironment &environment, QWidget *parent) {
        return new PromptEngineerPage(environment, parent);
    });
}
