/*
 * Builds one task's line: a status button that opens a menu of three statuses, the title, and the
 * time since its last update. Everything shown is worked out once, in the constructor, from the
 * task passed in. A menu choice goes through choose() to the hub's writer and leaves the row as it
 * was, so a new status appears only when a new row is built from the stored task.
 */
#include "Pages/Projects/TaskRow.h"

#include "DesignSystem/Components/SymbolImage.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "KelvoCore/KelvoStore.h"
#include "MemoryHub/KelvoHub.h"
#include "Pages/Projects/TextLabel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>

namespace {

// The status symbol as a borderless button of its own size.
class StatusButton : public QAbstractButton
{
public:
    StatusButton(QString symbol, const KelvoColor &color)
        : m_symbol(std::move(symbol))
        , m_color(&color)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(18, 18);
        KelvoPainting::followAppearance(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter, rect(), m_symbol, 13, m_color->color());
        if (hasFocus())
            KelvoPainting::focusRing(painter, rect(), height() / 2.0);
    }

private:
    QString m_symbol;
    // Kept by address, so the colour passed in must outlive the button; its value is asked for at
    // each paint.
    const KelvoColor *m_color;
};

// Only a task in progress is accented: open, done and unset (an empty optional equals no status)
// share the tertiary colour.
const KelvoColor &statusColor(const std::optional<TaskStatus> &status)
{
    return status == TaskStatus::InProgress ? KelvoColor::accent() : KelvoColor::textTertiary();
}

} // namespace

TaskRow::TaskRow(KelvoHub *kelvo, const KelvoNode &task, QWidget *parent)
    : QWidget(parent)
    , m_kelvo(kelvo)
    , m_task(task)
    , m_button(new StatusButton(statusSymbol(task.taskStatus), statusColor(task.taskStatus)))
    , m_menu(new QMenu(this))
{
    const bool done = task.taskStatus == TaskStatus::Done;
    // Named after its task and saying its status, which the symbol alone shows: a list of them
    // otherwise says "Task status" again and again.
    m_button->setAccessibleName(statusName(task).arg(task.title));
    m_button->setToolTip(tr("Task status"));
    const struct
    {
        const char *title;
        TaskStatus status;
    } items[] = {{QT_TR_NOOP("Open"), TaskStatus::Open},
                 {QT_TR_NOOP("In progress"), TaskStatus::InProgress},
                 {QT_TR_NOOP("Done"), TaskStatus::Done}};
    // The task's status is the checked one of the three, as heard and as shown; a choice is
    // checked once it is stored, when the task's row is shown anew.
    auto *statuses = new QActionGroup(m_menu);
    // A task without a status counts as open, as it does in statusSymbol() and statusName().
    const TaskStatus current = task.taskStatus.value_or(TaskStatus::Open);
    for (const auto &item : items) {
        const TaskStatus status = item.status;
        QAction *action = m_menu->addAction(tr(item.title));
        action->setCheckable(true);
        action->setChecked(status == current);
        statuses->addAction(action);
        // Qt has already moved the check mark when triggered arrives, so the loop puts it back
        // before the write is asked for. Choosing "Done" on an open task: Qt checks "Done" and
        // clears "Open"; the loop checks "Open" again and clears "Done".
        connect(action, &QAction::triggered, this, [this, statuses, status, current] {
            for (QAction *each : statuses->actions())
                each->setChecked(each->data().value<int>() == int(current));
            choose(status);
        });
        // Read by the handler above to find the action of the current status; it runs only on a
        // choice, when all three have their data.
        action->setData(int(status));
    }
    connect(static_cast<QAbstractButton *>(m_button), &QAbstractButton::clicked, this,
            [this] { m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height()))); });

    QFont titleFont = KelvoFont::bodySmall();
    titleFont.setStrikeOut(done);
    m_title = textLabel(task.title, titleFont, done ? KelvoColor::textTertiary() : KelvoColor::textPrimary());
    m_title->setMinimumWidth(0);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_button);
    // The stretch gives the title the spare width and keeps the time at the row's far end.
    layout->addWidget(m_title, 1);
    layout->addWidget(textLabel(KelvoFormat::relative(task.updatedAt), KelvoFont::caption(), KelvoColor::textTertiary()));
}

QString TaskRow::statusSymbol(const std::optional<TaskStatus> &status)
{
    if (status == TaskStatus::InProgress)
        return u"circle.lefthalf.filled"_symbol;
    if (status == TaskStatus::Done)
        return u"checkmark.circle.fill"_symbol;
    return u"circle"_symbol;
}

// Returns a pattern, not a finished name: the caller must fill %1 with the title.
QString TaskRow::statusName(const KelvoNode &task)
{
    if (task.taskStatus == TaskStatus::InProgress)
        return tr("Status of %1: in progress");
    if (task.taskStatus == TaskStatus::Done)
        return tr("Status of %1: done");
    return tr("Status of %1: open");
}

// Does nothing without a hub or an open store.
void TaskRow::choose(TaskStatus status)
{
    if (!m_kelvo || !m_kelvo->store())
        return;
    m_kelvo->writeReporting(tr("The task “%1” keeps its status.").arg(m_task.title),
                            [id = m_task.id, status](KelvoStore &store) {
                                store.setTaskStatus(id, status, KelvoStore::writerIdentity);
                            });
}
