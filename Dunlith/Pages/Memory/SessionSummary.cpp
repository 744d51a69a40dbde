/*
 * Builds the text block of one session in the constructor and does not change it afterwards, so
 * another session needs another widget. The static filesText() and decisionsText() compose the
 * detail texts apart from any widget; SessionRowDelegate calls them too, so a change of wording
 * shows in both places.
 */
#include "Pages/Memory/SessionSummary.h"

#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Tokens/KelvoFormat.h"
#include "DesignSystem/Components/FlowLayout.h"
#include "DesignSystem/Components/KelvoLabel.h"

#include <QVBoxLayout>

namespace {
KelvoLabel *detailLine(const QString &text, QWidget *parent)
{
    auto *label = new KelvoLabel(text, KelvoFont::caption(), KelvoColor::textTertiary(), parent);
    label->setWrapping(true);
    // The same limit as detailLines in SessionRowDelegate; the two are set separately and must
    // change together for both to cut alike.
    label->setMaximumLines(2);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

SessionSummary::SessionSummary(const KelvoSession &session, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // The time goes under the client where the list is too narrow for both.
    auto *header = new QWidget(this);
    auto *flow = new FlowLayout(8, header);
    flow->setRowSpacing(4);
    flow->addWidget(new Badge(session.client, KelvoTone::accent, {}, header));
    auto *time = new KelvoLabel(KelvoFormat::dayTime(session.startedAt), KelvoFont::caption(), KelvoColor::textTertiary(),
                                header);
    flow->addWidget(time);
    flow->setAlignment(time, Qt::AlignVCenter);
    layout->addWidget(header);

    m_summary = new KelvoLabel(session.summary, KelvoFont::bodySmall(), KelvoColor::textPrimary(), this);
    m_summary->setWrapping(true);
    m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_summary);

    // An empty list gets no label, so its pointer stays null and the column spends no spacing on
    // it.
    if (!session.filesChanged.isEmpty()) {
        m_files = detailLine(filesText(session.filesChanged), this);
        layout->addWidget(m_files);
    }
    if (!session.decisions.isEmpty()) {
        m_decisions = detailLine(decisionsText(session.decisions), this);
        layout->addWidget(m_decisions);
    }
}

QString SessionSummary::filesText(const QStringList &files)
{
    // The count has to take %1 first, since arg() replaces the lowest-numbered marker left; the
    // joined names then land in %2.
    return KelvoFormat::counted(files.size(), InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "%1 file: %2")),
                                InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "%1 files: %2")))
        .arg(files.join(QStringLiteral(", ")));
}

QString SessionSummary::decisionsText(const QStringList &decisions)
{
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools and yields it unchanged.
    return InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Decisions: %1"))
        .arg(decisions.join(QStringLiteral(" · ")));
}
