#include "Shell/Views/CommandPalette.h"

#include "Shell/Model/AppActions.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MemoryHub/KelvoHub.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "Shell/Model/PaletteMatcher.h"
#include "Shell/Views/PaletteRow.h"
#include "Accounts/ProfileManager.h"
#include "Shell/Model/ShellModel.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "DesignSystem/Components/SymbolView.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int panelWidth = 580;
constexpr int panelTop = 90;
constexpr int listHeight = 360;
} // namespace

CommandPalette::CommandPalette(const AppEnvironment &environment, PaletteCommands::ContextBuilder buildContext,
                               QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_buildContext(std::move(buildContext))
    , m_panel(new QWidget(this))
    , m_field(new QLineEdit(m_panel))
    , m_scroll(new QScrollArea(m_panel))
    , m_resultsLayout(nullptr)
{
    KelvoPainting::followAppearance(this);
    m_panel->setFixedWidth(panelWidth);
    m_panel->installEventFilter(this);
    auto *shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setBlurRadius(30);
    shadow->setOffset(0, 12);
    shadow->setColor(QColor(0, 0, 0, 102));
    m_panel->setGraphicsEffect(shadow);

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *search = new QWidget(m_panel);
    search->setFixedSize(panelWidth, 48);
    auto *row = new QHBoxLayout(search);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    row->addWidget(new SymbolView(u"magnifyingglass"_symbol, 13, SymbolImage::Weight::Regular,
                                  KelvoColor::textTertiary(), search));
    m_field->setParent(search);
    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Search projects, memory, accounts, pages and settings…"));
    QFont font = m_field->font();
    font.setPixelSize(15);
    m_field->setFont(font);
    const auto colourField = [this] {
        QPalette colours = m_field->palette();
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Text, KelvoColor::textPrimary().color());
        colours.setColor(QPalette::PlaceholderText, KelvoColor::textTertiary().color());
        m_field->setPalette(colours);
    };
    colourField();
    KelvoPainting::followAppearance(m_field, colourField);
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    row->addWidget(new KelvoLabel(tr("esc"), KelvoFont::metadata(), KelvoColor::textTertiary(), search));
    layout->addWidget(search);

    auto *divider = new QWidget(m_panel);
    divider->setFixedSize(panelWidth, 1);
    divider->setObjectName(QStringLiteral("divider"));
    divider->installEventFilter(this);
    layout->addWidget(divider);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedWidth(panelWidth);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_selection = 0;
        evaluate();
    });
    if (ProfileManager *manager = m_environment.manager) {
        connect(manager, &ProfileManager::profilesChanged, this, &CommandPalette::evaluate);
        connect(manager, &ProfileManager::runningChanged, this, &CommandPalette::evaluate);
    }
    connect(m_environment.shell, &ShellModel::sidebarCollapsedChanged, this, &CommandPalette::evaluate);
    evaluate();
}

QStringList CommandPalette::headers() const
{
    QStringList list;
    for (const KelvoLabel *header : m_headers)
        list.append(header->text());
    return list;
}

void CommandPalette::evaluate()
{
    KelvoStore *store = m_environment.kelvo ? m_environment.kelvo->store() : nullptr;
    QList<KelvoProject> projects;
    if (store) {
        try {
            projects = store->projects(true);
        } catch (const std::exception &) {
            projects.clear();
        }
    }
    PaletteCommands::Inputs inputs;
    inputs.shell = m_environment.shell;
    inputs.manager = m_environment.manager;
    inputs.projects = projects;
    inputs.store = store;
    inputs.buildContext = m_buildContext;
    if (AppActions *actions = m_environment.actions)
        inputs.openSettings = [actions] { actions->openSettings(); };
    const QString query = m_field->text();
    m_results = PaletteMatcher::rank(PaletteCommands::commands(inputs), query)
        + PaletteCommands::memoryCommands(m_environment.shell, query, store, projects, 8);

    // Rebuild the list.
    m_rows.clear();
    m_headers.clear();
    m_empty = nullptr;
    delete m_list;
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_resultsLayout = new QVBoxLayout(m_list);
    m_resultsLayout->setSpacing(0);
    if (m_results.isEmpty()) {
        m_resultsLayout->setContentsMargins(32, 32, 32, 32);
        m_empty = new KelvoLabel(tr("No results for “%1”").arg(query), KelvoFont::body(),
                                 KelvoColor::textSecondary(), m_list);
        m_empty->setAlignment(Qt::AlignCenter);
        m_resultsLayout->addWidget(m_empty);
    } else {
        m_resultsLayout->setContentsMargins(0, 8, 0, 8);
        for (qsizetype index = 0; index < m_results.size(); ++index) {
            const PaletteCommand &command = m_results.at(index);
            if (query.isEmpty() && (index == 0 || command.group != m_results.at(index - 1).group)) {
                auto *header = new KelvoLabel(command.group, KelvoFont::metadata(), KelvoColor::textTertiary(), m_list);
                header->setUppercase(true);
                auto *box = new QWidget(m_list);
                auto *boxLayout = new QVBoxLayout(box);
                boxLayout->setContentsMargins(16, 12, 16, 4);
                boxLayout->addWidget(header);
                m_resultsLayout->addWidget(box);
                m_headers.append(header);
            }
            auto *row = new PaletteRow(command, int(index), m_list);
            row->setSelected(index == m_selection);
            connect(row, &PaletteRow::clicked, this, [this](int clicked) {
                setSelection(clicked);
                run();
            });
            m_resultsLayout->addWidget(row);
            m_rows.append(row);
        }
    }
    m_scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false);
    m_scroll->setFixedHeight(qMin(m_list->sizeHint().height(), listHeight));
    m_panel->adjustSize();
    // A fresh list starts at its top (the first group's header included).
    if (m_selection > 0 && m_selection < m_rows.size())
        m_scroll->ensureWidgetVisible(m_rows.at(m_selection), 0, 0);
}

void CommandPalette::setSelection(int selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    for (PaletteRow *row : std::as_const(m_rows))
        row->setSelected(row->index() == m_selection);
    if (m_selection >= 0 && m_selection < m_rows.size())
        m_scroll->ensureWidgetVisible(m_rows.at(m_selection), 0, 0);
}

void CommandPalette::run()
{
    if (m_selection < 0 || m_selection >= m_results.size())
        return;
    const PaletteCommand command = m_results.at(m_selection);
    close();
    if (command.run)
        command.run();
}

void CommandPalette::close()
{
    m_environment.shell->setPaletteOpen(false);
    const QSignalBlocker quiet(m_field);
    m_field->clear();
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Down:
            setSelection(m_results.isEmpty() ? 0 : qMin(m_selection + 1, int(m_results.size()) - 1));
            return true;
        case Qt::Key_Up:
            setSelection(qMax(m_selection - 1, 0));
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            run();
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::Paint) {
        if (watched == m_panel) {
            QPainter painter(m_panel);
            painter.setRenderHint(QPainter::Antialiasing);
            KelvoPainting::fillShape(painter, m_panel->rect(), 18, KelvoColor::elevated().color(),
                                     KelvoColor::borderPrimary().color());
            return true;
        }
        if (watched->objectName() == QLatin1String("divider")) {
            auto *divider = static_cast<QWidget *>(watched);
            QPainter(divider).fillRect(divider->rect(), KelvoColor::borderSecondary().color());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CommandPalette::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 89));
}

void CommandPalette::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void CommandPalette::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

void CommandPalette::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placePanel();
    m_field->setFocus();
}

void CommandPalette::placePanel()
{
    m_panel->move((width() - m_panel->width()) / 2, panelTop);
}
