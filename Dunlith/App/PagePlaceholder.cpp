/*
 * Shows one page at a time and swaps it whenever the shell model reports a new destination. Each
 * change builds a fresh page through the registry, or a centred title when there is none, and
 * discards the page before it, so a page's widget state does not outlast a switch. Colours follow
 * the appearance through the widget's palette.
 */
#include "PagePlaceholder.h"

#include "AppAppearance.h"
#include "KelvoColor.h"
#include "KelvoFont.h"
#include "PageRegistry.h"
#include "ShellModel.h"

#include <QLabel>
#include <QStackedLayout>

PagePlaceholder::PagePlaceholder(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_layout(new QStackedLayout(this))
{
    setAutoFillBackground(true);
    applyColours();
    connect(AppAppearance::instance(), &AppAppearance::appearanceChanged, this,
            &PagePlaceholder::applyColours);
    connect(m_environment.shell, &ShellModel::destinationChanged, this,
            &PagePlaceholder::showDestination);
    showDestination();
}

QWidget *PagePlaceholder::currentPage() const
{
    return m_layout->currentWidget();
}

void PagePlaceholder::showDestination()
{
    const AppDestination destination = m_environment.shell->destination();
    QWidget *page = m_environment.pages
        ? m_environment.pages->make(destination, m_environment, this)
        : nullptr;
    if (!page) {
        auto *empty = new QLabel(title(destination), this);
        empty->setAlignment(Qt::AlignCenter);
        empty->setFont(KelvoFont::h2());
        empty->setObjectName(QStringLiteral("emptyPage"));
        page = empty;
    }
    // The old page must leave first: a stacked layout makes an added widget current only when it
    // holds none. Deletion is deferred because the change may have been triggered from within the
    // old page.
    while (QWidget *old = m_layout->currentWidget()) {
        m_layout->removeWidget(old);
        old->deleteLater();
    }
    m_layout->addWidget(page);
    applyColours();
}

void PagePlaceholder::applyColours()
{
    // Starting from the present palette leaves the other colour roles as they are.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, KelvoColor::background().color());
    colours.setColor(QPalette::WindowText, KelvoColor::textTertiary().color());
    setPalette(colours);
}
