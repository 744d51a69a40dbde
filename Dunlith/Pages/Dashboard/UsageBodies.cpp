// The bodies of the usage widgets: token usage, context served, Claude limits.
#include "Pages/Dashboard/DashboardBodies.h"

#include "Pages/Accounts/ClaudeAccountPicker.h"
#include "Pages/Dashboard/WidgetEmptyState.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"

#include <QScrollArea>
#include <QVBoxLayout>

// tokenUsage7d is tested before it is dereferenced. While it is unset, an empty state stands in
// for the figures; totals of zero are a present value and still show as a number.
QWidget *DashboardBodies::tokenUsage(const DashboardSnapshot &snapshot, BentoSize size)
{
    if (!snapshot.tokenUsage7d) {
        return new WidgetEmptyState(tr("Reading logs…"), tr("Claude Code's local session logs are being read."));
    }
    const UsageTotals &totals = *snapshot.tokenUsage7d;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(text(KelvoFormat::compact(totals.tokens()), KelvoFont::h2(), KelvoColor::textPrimary()));
    column->addWidget(text(tr("tokens · last 7 days · Claude Code"), KelvoFont::caption(), KelvoColor::textTertiary()));
    // A small widget has room for the total and its caption alone, so the line about requests and
    // output is left out there.
    if (!isSmall(size)) {
        // QString::arg fills the lowest-numbered marker still in the text. The output therefore
        // reaches %2 only because counted has put the request count into %1 first.
        column->addWidget(text(KelvoFormat::counted(totals.requests, tr("%1 request · %2 output"),
                                                    tr("%1 requests · %2 output"))
                                   .arg(KelvoFormat::compact(totals.output)),
                               KelvoFont::caption(), KelvoColor::textTertiary()));
    }
    // The stretch takes the spare height, so the lines keep together at the top of the widget.
    column->addStretch(1);
    return body;
}

QWidget *DashboardBodies::contextOptimization(const DashboardSnapshot &snapshot)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Zero has a look of its own, a dash and a sentence, rather than a large "0" with a token
    // estimate under it.
    if (snapshot.contextsServed > 0) {
        column->addWidget(text(grouped(snapshot.contextsServed), KelvoFont::h2(), KelvoColor::textPrimary()));
        column->addWidget(text(KelvoFormat::takesSingular(snapshot.contextsServed) ? tr("context served")
                                                                                   : tr("contexts served"),
                               KelvoFont::caption(), KelvoColor::textTertiary()));
        column->addSpacing(2);
        column->addWidget(text(tr("~%1 tokens · estimate").arg(grouped(snapshot.contextTokensEstimate)),
                               KelvoFont::caption(), KelvoColor::textSecondary()));
    } else {
        column->addWidget(text(QStringLiteral("—"), KelvoFont::h2(), KelvoColor::textTertiary()));
        column->addWidget(text(tr("No context served yet"), KelvoFont::caption(), KelvoColor::textTertiary()));
    }
    column->addStretch(1);
    return body;
}

// The read-only account picker, which loads its own data and handles its own failures.
QWidget *DashboardBodies::claudeLimits(const AppEnvironment &environment)
{
    // The picker is built from both objects. With either one null the caller still gets a widget
    // it can lay out, just a blank one.
    if (!environment.manager || !environment.claudeAccounts)
        return new QWidget;
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bars does not stop the scrolling: rows that do not fit can still be reached with
    // the wheel.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take the keyboard; the area around them is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The picker follows the viewport's width. Without this it would keep its own size and could
    // be cut at the side, where no bar is shown.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(new ClaudeAccountPicker(environment.manager, environment.claudeAccounts,
                                              ClaudeAccountPicker::Choice::readOnly));
    // This has to come after setWidget, which turns the widget's background filling on. Done
    // earlier it would be undone, and the picker would paint a block over the card behind it.
    scroll->widget()->setAutoFillBackground(false);
    return scroll;
}
