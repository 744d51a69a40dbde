/*
 * Runs a search over commands from a panel laid over the window. The field's text goes to
 * PaletteModel, which is given searchMemories for the memory hits; each reset of the model comes
 * back through showResults, which fits the list to its rows and selects the first. The list's
 * current index is the one record of the highlight, shared by the keys, the clicks and run. The
 * keyboard stays in the field, so eventFilter turns its key presses into palette actions, and the
 * same filter paints the panel and the divider.
 */
#include "Shell/Views/CommandPalette.h"

#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/CurrentRowAnnouncement.h"
#include "DesignSystem/Components/HintedLineEdit.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "MemoryHub/StoreReader.h"
#include "Platform/QueuedResult.h"
#include "Shell/Model/PaletteModel.h"
#include "Shell/Model/ShellModel.h"
#include "Shell/Views/PaletteDelegate.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <vector>

namespace {
Q_LOGGING_CATEGORY(lcPaletteView, "ai.kelvo.palette")

constexpr int panelWidth = 580;
constexpr int panelRadius = 18;
// Below the list, so that its scroll bar ends where the rounded corner begins to curve.
constexpr int panelBottomInset = 12;
constexpr int panelTop = 90;
constexpr int searchRowHeight = 48;
constexpr int listHeight = 360;
// Kept free below the panel, so that a short window still shows where the panel ends.
constexpr int windowMargin = 16;
constexpr int memoryLimit = 8;

// The panel's shadow: 12 below it, blurred over shadowBlur on every side.
constexpr int shadowOffset = 12;
// Blurred in three passes of radius shadowBlur / 3, here 5, which reach 3 × 5 = 15 pixels. Keep it
// a multiple of 3, or the division rounds down and the reach falls short.
constexpr int shadowBlur = 15;
// From the shadow's edge to the end of its rounded corner: what a nine-slice keeps unstretched.
constexpr int shadowCorner = 2 * shadowBlur + panelRadius;

// Three box blurs of the alpha channel, across then down: close to a Gaussian.
void blurAlpha(QImage &alpha, int radius)
{
    const int width = alpha.width();
    const int height = alpha.height();
    // A copy of the line being blurred, since the results are written over the pixels they come
    // from.
    std::vector<int> line;
    const auto blurLine = [&](auto at, int length) {
        line.assign(std::size_t(length), 0);
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = at(i);
        // The window around pixel 0. Positions outside the line count as 0: for radius 5 the sum
        // starts with pixels 0 to 5.
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[std::size_t(i)] : 0;
        // The window slides instead of being summed anew, so the cost does not grow with the
        // radius. With radius 5, going from pixel 10 to 11 adds pixel 16 and drops pixel 5.
        for (int i = 0; i < length; ++i) {
            at(i) = uchar(sum / (2 * radius + 1));
            const int out = i - radius;
            const int in = i + radius + 1;
            sum += (in < length ? line[std::size_t(in)] : 0) - (out >= 0 ? line[std::size_t(out)] : 0);
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            blurLine([&](int x) -> uchar & { return alpha.scanLine(y)[x]; }, width);
        for (int x = 0; x < width; ++x)
            blurLine([&](int y) -> uchar & { return alpha.scanLine(y)[x]; }, height);
    }
}

// The shadow of a panel as small as its corners allow, blurred once, to be drawn around a panel
// of any size as a nine-slice: a drop-shadow effect on the panel blurred the whole panel again
// at every repaint of anything in it, which was most of the window's time at each key typed.
const QPixmap &panelShadow()
{
    // Built at the first paint: a QPixmap needs the application object, so this must not become a
    // constant of the namespace.
    static const QPixmap shadow = [] {
        const int side = 2 * shadowCorner + 1;
        QImage alpha(side, side, QImage::Format_Alpha8);
        alpha.fill(0);
        {
            QPainter painter(&alpha);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 102));
            // The image is 2 × 48 + 1 = 97 wide and the shape 97 − 60 = 37: two radii of 18 and
            // the one pixel that gets stretched. The margin of 30 is wider than the blur's reach
            // of 15, so the shadow is not cut off.
            painter.drawRoundedRect(QRectF(2 * shadowBlur, 2 * shadowBlur, side - 4 * shadowBlur, side - 4 * shadowBlur),
                                    panelRadius, panelRadius);
        }
        blurAlpha(alpha, shadowBlur / 3);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y, qPremultiply(qRgba(0, 0, 0, alpha.scanLine(y)[x])));
        }
        return QPixmap::fromImage(image);
    }();
    return shadow;
}

KelvoStore *storeOf(const AppEnvironment &environment)
{
    return environment.kelvo ? environment.kelvo->store() : nullptr;
}

// A centred note of the panel, hidden until it has something to say.
KelvoLabel *panelNote(const KelvoColor &color, QWidget *panel, QVBoxLayout *layout)
{
    auto *label = new KelvoLabel(QString(), KelvoFont::body(), color, panel);
    label->setAlignment(Qt::AlignCenter);
    label->setWrapping(true);
    label->setContentsMargins(32, 24, 32, 24);
    label->hide();
    layout->addWidget(label);
    return label;
}
} // namespace

// The commands are read last, so that a reset of the model during that first read already reaches
// showResults. The environment's shell must not be null, as it is used unchecked here and in
// close; the manager and the hub may be missing.
CommandPalette::CommandPalette(const AppEnvironment &environment, PaletteCommands::ContextBuilder buildContext,
                               QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_buildContext(std::move(buildContext))
    , m_model(new PaletteModel([this](const QString &query) { return searchMemories(query); }, this))
    , m_panel(new QWidget(this))
    , m_field(new HintedLineEdit(m_panel))
    , m_list(new PaletteList(m_panel))
{
    KelvoPainting::followAppearance(this);
    m_panel->setFixedWidth(panelWidth);
    m_panel->installEventFilter(this);

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, panelBottomInset);
    layout->setSpacing(0);
    // The panel takes the size its layout asks for, so it grows and shrinks as the list and the
    // notes come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *search = new QWidget(m_panel);
    search->setFixedSize(panelWidth, searchRowHeight);
    auto *row = new QHBoxLayout(search);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    row->addWidget(new SymbolView(u"magnifyingglass"_symbol, 13, SymbolImage::Weight::Regular,
                                  KelvoColor::textTertiary(), search));
    // Created under the panel, the field moves into the search row here. It is made as a
    // HintedLineEdit, which is what allows the casts below.
    m_field->setParent(search);
    m_field->setFrame(false);
    static_cast<HintedLineEdit *>(m_field)->setHint(tr("Search projects, memory, accounts, pages and settings…"));
    m_field->setAccessibleName(static_cast<HintedLineEdit *>(m_field)->hint());
    QFont font = m_field->font();
    font.setPixelSize(15);
    m_field->setFont(font);
    // A palette holds finished colours, so they are set again when the appearance changes. The
    // transparent base lets the panel's own fill show through.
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

    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFixedWidth(panelWidth);
    // A click on a row must not take the keyboard from the field, where eventFilter listens for
    // the keys.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PaletteDelegate(m_list));
    layout->addWidget(m_list);
    m_empty = panelNote(KelvoColor::textSecondary(), m_panel, layout);
    m_searchError = panelNote(KelvoColor::textSecondary(), m_panel, layout);

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        setSelection(index.row());
        run();
    });
    connect(m_model, &PaletteModel::modelReset, this, &CommandPalette::showResults);
    connect(m_model, &PaletteModel::memorySearchErrorChanged, this, [this] {
        const std::optional<QString> &error = m_model->memorySearchError();
        m_searchError->setText(error ? tr("The memory search failed: %1").arg(*error) : QString());
        m_searchError->setVisible(error.has_value());
        m_panel->adjustSize();
    });
    connect(m_field, &QLineEdit::textChanged, m_model, &PaletteModel::setQuery);
    if (ProfileManager *manager = m_environment.manager) {
        connect(manager, &ProfileManager::profilesChanged, this, &CommandPalette::readCommands);
        connect(manager, &ProfileManager::runningChanged, this, &CommandPalette::readCommands);
    }
    connect(m_environment.shell, &ShellModel::sidebarCollapsedChanged, this, &CommandPalette::readCommands);
    readCommands();
}

QList<PaletteCommand> CommandPalette::results() const
{
    return m_model->results();
}

// Gives 0 also when nothing is current, so run still checks the row against the count.
int CommandPalette::selection() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : 0;
}

QStringList CommandPalette::headers() const
{
    QStringList list;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->isGroupStart(row))
            list.append(m_model->command(row).group);
    }
    return list;
}

// The projects are read here, when the palette opens or what its commands show changes, and
// never on a keystroke.
void CommandPalette::readCommands()
{
    KelvoStore *store = storeOf(m_environment);
    // Cleared before the read, so a failed one leaves no projects rather than stale ones; the
    // other commands are still built.
    m_projects.clear();
    if (store) {
        try {
            m_projects = store->projects(Archived::included);
        } catch (const std::exception &error) {
            qCWarning(lcPaletteView) << "no projects for the palette:" << error.what();
        }
    }
    PaletteCommands::Inputs inputs;
    inputs.shell = m_environment.shell;
    inputs.manager = m_environment.manager;
    inputs.projects = m_projects;
    inputs.kelvo = m_environment.kelvo;
    inputs.commands = m_environment.commands;
    inputs.preferences = m_environment.preferences;
    inputs.buildContext = m_buildContext;
    m_model->setCommands(PaletteCommands::commands(inputs));
}

// Through the hub's reader: a key never waits for the search.
QFuture<QList<PaletteCommand>> CommandPalette::searchMemories(const QString &query)
{
    StoreReader *reader = m_environment.kelvo ? m_environment.kelvo->reader() : nullptr;
    // With nothing to search, the answer is a finished, empty future, so the caller handles a
    // single kind of result.
    if (!reader || !PaletteCommands::searchesMemories(query))
        return QtFuture::makeReadyFuture(QList<PaletteCommand>());
    const QFuture<QList<KelvoNode>> hits = reader->read(
        [query](const KelvoStore &store) { return PaletteCommands::memoryHits(query, &store, memoryLimit); });
    // The continuation does not capture the palette. It holds the shell through a QPointer, which
    // turns null if the shell goes, and its own copy of the projects, which a later readCommands
    // does not change.
    return handedTo(this, hits).then([shell = QPointer<ShellModel>(m_environment.shell), projects = m_projects](
                                         const QList<KelvoNode> &found) {
        return PaletteCommands::memoryCommands(shell, found, projects);
    });
}

void CommandPalette::showResults()
{
    const bool empty = m_model->rowCount() == 0;
    // While the memories are searched, an empty list is not yet "no results".
    const bool noResults = empty && !m_model->isSearching();
    m_empty->setText(noResults ? tr("No results for “%1”").arg(m_model->query()) : QString());
    m_empty->setVisible(noResults);
    m_list->setVisible(!empty);
    m_rowsHeight = 16;
    // Measuring stops at the list's greatest height, so a long result is not measured to its end.
    // With rows of 40, the ninth brings the height from 336 to 376 and ends the loop; fitList then
    // caps it at 360.
    for (int row = 0; row < m_model->rowCount() && m_rowsHeight < listHeight; ++row)
        m_rowsHeight += m_list->sizeHintForRow(row);
    fitList();
    // A fresh list starts at its top (the first group's header included).
    setSelection(0);
    m_list->scrollToTop();
}

// The list is as high as its rows, at most 360, and never longer than the window has room
// for below the search row: the panel and the highlighted row stay inside a small window.
void CommandPalette::fitList()
{
    // The fixed parts take 90 + 48 + 1 + 12 + 16 = 167, the 1 being the divider. A window 400 high
    // leaves 233, so a longer list is cut to that and scrolls; at 700 the room is 533 and the list
    // may have its full 360.
    const int room = height() - panelTop - searchRowHeight - 1 - panelBottomInset - windowMargin;
    // The lower bound, applied last: the first row keeps its height even in a window without room,
    // and a negative room becomes 0 when there are no rows.
    const int leastRoom = m_model->rowCount() > 0 ? m_list->sizeHintForRow(0) : 0;
    m_list->setFixedHeight(qMax(qMin(qMin(m_rowsHeight, listHeight), room), leastRoom));
    m_panel->adjustSize();
    if (m_list->currentIndex().isValid())
        m_list->scrollTo(m_list->currentIndex());
}

// Moves the current index and the selection together, so that they do not part. An invalid row
// leaves the highlight where it was.
void CommandPalette::setSelection(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return;
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void CommandPalette::run()
{
    const int row = selection();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied first, because closing may change the model or dispose of the palette. After close no
    // member is touched, so the command is free to change what the window shows.
    const PaletteCommand command = m_model->command(row);
    emit commandChosen();
    close();
    if (command.run)
        command.run();
}

// Hides QWidget::close: it tells the shell that the palette is closed and does not hide the widget
// itself. The field is still used after setPaletteOpen, so whatever reacts to that call must not
// delete the palette at once.
void CommandPalette::close()
{
    m_environment.shell->setPaletteOpen(false);
    // Without the blocker, clearing the field would send an empty query to the model while the
    // palette is closing.
    const QSignalBlocker quiet(m_field);
    m_field->clear();
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    // The keys handled here return true and do not reach the line edit; others, such as letters,
    // go on to edit the query.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int count = m_model->rowCount();
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Down:
            // The highlight stops at the ends and does not wrap. With no rows this asks for row
            // −1, which setSelection drops as invalid.
            setSelection(qMin(selection() + 1, count - 1));
            CurrentRowAnnouncement::now(m_list);
            return true;
        case Qt::Key_Up:
            setSelection(qMax(selection() - 1, 0));
            CurrentRowAnnouncement::now(m_list);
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
    // The shadow around the panel follows its size and place.
    if (watched == m_panel && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        update();
    // Returning true replaces the widget's own painting. Its children get paint events of their
    // own and are drawn over this.
    if (event->type() == QEvent::Paint) {
        if (watched == m_panel) {
            QPainter painter(m_panel);
            painter.setRenderHint(QPainter::Antialiasing);
            KelvoPainting::fillShape(painter, m_panel->rect(), panelRadius, KelvoColor::elevated().color(),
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
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 89));
    // The 30 added on each side matches the empty margin in the pixmap, so the dark shape has the
    // panel's size and lies 12 lower. For the panel's 580 the rectangle is 640 wide: two corners
    // of 48 and a middle pixel stretched to 544.
    const QRect shadow = m_panel->geometry().translated(0, shadowOffset).adjusted(-2 * shadowBlur, -2 * shadowBlur,
                                                                                 2 * shadowBlur, 2 * shadowBlur);
    const QMargins corners(shadowCorner, shadowCorner, shadowCorner, shadowCorner);
    qDrawBorderPixmap(&painter, shadow, corners, panelShadow());
}

// A press that the panel's children ignore arrives here too, hence the check of its place. The
// base handler is not called, as it would pass the press on to the parent.
void CommandPalette::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void CommandPalette::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitList();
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
    // The top is fixed, so the search row stays put while the list below it grows and shrinks.
    m_panel->move((width() - m_panel->width()) / 2, panelTop);
}
