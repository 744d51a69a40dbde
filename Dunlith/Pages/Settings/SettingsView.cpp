/*
 * Keeps the sidebar, the title and a single section widget in step with one stored preference. A
 * pick goes through select, which writes the preference and then calls show; the constructor and
 * later calls of showStoredSection read the preference first and end in the same show. The
 * environment's preferences are used without a null test, so they must be set before a view is
 * built, while preferencesSaved may be null.
 */
#include "Pages/Settings/SettingsView.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SidebarItem.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Pages/Settings/SettingsForm.h"
#include "Pages/Settings/SettingsSections.h"
#include "Platform/PreferencesSaveCheck.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kPreference = QStringLiteral("settingsSection");
}

SettingsView::SettingsView(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_title(new KelvoLabel(QString(), KelvoFont::h2(), KelvoColor::textPrimary()))
    , m_saveFailure(new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::error()))
    , m_detailLayout(new QVBoxLayout)
{
    KelvoPainting::followAppearance(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeSidebar());

    auto *detailColumn = new QVBoxLayout;
    detailColumn->setContentsMargins(0, 16, 0, 0);
    detailColumn->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(20, 0, 20, 0);
    titleRow->addWidget(m_title);
    // titleRow belongs to no widget yet, so adding the label to it gives the label no parent; this
    // call does.
    m_title->setParent(this);
    detailColumn->addLayout(titleRow);
    auto *failureRow = new QHBoxLayout;
    failureRow->setContentsMargins(20, 0, 20, 0);
    // The parent has to be set before showSaveFailure below: a label made visible without one
    // would open as a window of its own.
    m_saveFailure->setParent(this);
    m_saveFailure->setWrapping(true);
    failureRow->addWidget(m_saveFailure);
    detailColumn->addLayout(failureRow);
    if (m_environment.preferencesSaved)
        connect(m_environment.preferencesSaved, &PreferencesSaveCheck::failed, this, &SettingsView::showSaveFailure);
    // The signal tells only of failures from now on; this call shows one that is already there, or
    // hides the empty label.
    showSaveFailure();
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    detailColumn->addLayout(m_detailLayout, 1);
    layout->addLayout(detailColumn, 1);

    // Comes last because show needs the items made by makeSidebar, the title and the detail
    // layout.
    showStoredSection();
}

SettingsSection SettingsView::storedSection() const
{
    return fromRaw<SettingsSection>(m_environment.preferences->value(kPreference).toString())
        .value_or(SettingsSection::general);
}

QString SettingsView::detailTitle() const
{
    return m_title->text();
}

void SettingsView::showStoredSection()
{
    // In the constructor m_detail is still null, so the first call builds a view even when the
    // stored section is general, which m_section already holds.
    const SettingsSection stored = storedSection();
    // Asked to open on the section already shown, the window keeps that view as it is.
    if (m_detail && stored == m_section)
        return;
    show(stored);
}

void SettingsView::select(SettingsSection section)
{
    // There is no early return here: picking the section already shown builds its view again.
    m_environment.preferences->setValue(kPreference, toRaw(section));
    show(section);
}

QWidget *SettingsView::makeSidebar()
{
    auto *sidebar = new QWidget(this);
    m_sidebar = sidebar;
    auto *list = new QVBoxLayout(sidebar);
    list->setContentsMargins(0, 12, 0, 12);
    list->setSpacing(2);
    bool first = true;
    for (const QList<SettingsSection> &group : settingsSectionGroups()) {
        if (!first)
            list->addSpacing(12);
        first = false;
        for (SettingsSection section : group) {
            // The section is captured by value, so each item keeps its own after the loop variable
            // is gone.
            auto *item = new SidebarItem(title(section), systemImage(section), {},
                                         [this, section] { select(section); }, sidebar);
            m_items.insert(section, item);
            list->addWidget(item);
        }
    }
    list->addStretch(1);
    // Measured after the loop, when m_items holds every item: a widest title of 180 gives 210, one
    // of 240 gives 240.
    sidebar->setFixedWidth(std::max(narrowestSidebarWidth, SidebarItem::widestTitledWidth(m_items.values())));
    return sidebar;
}

void SettingsView::show(SettingsSection section)
{
    m_section = section;
    for (auto item = m_items.cbegin(); item != m_items.cend(); ++item)
        item.value()->setActive(item.key() == section);
    m_title->setText(title(section));
    // Deleting the old view also takes it out of m_detailLayout, so the layout holds one view at a
    // time. The deletion is immediate, so show must not be called from a handler still running
    // inside the old view.
    delete m_detail;
    m_detail = makeSettingsSection(section, m_environment, this);
    // The search goes through all depths, so a form nested inside the section's widget also gets
    // the title as its accessible name.
    for (SettingsForm *form : m_detail->findChildren<SettingsForm *>())
        form->setAccessibleName(title(section));
    m_detailLayout->addWidget(m_detail);
}

void SettingsView::showSaveFailure()
{
    // Having no checker and having no failure both end as nullopt, which empties and hides the
    // label.
    const std::optional<QString> failure =
        m_environment.preferencesSaved ? m_environment.preferencesSaved->failure() : std::nullopt;
    m_saveFailure->setText(failure.value_or(QString()));
    m_saveFailure->setVisible(failure.has_value());
}

void SettingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KelvoColor::background().color());
    // The strip follows the sidebar's real width, and the border takes its last pixel column: x =
    // 209 for a width of 210.
    const int sidebarWidth = m_sidebar->width();
    painter.fillRect(QRect(0, 0, sidebarWidth, height()), KelvoColor::sidebar().color());
    painter.fillRect(QRect(sidebarWidth - 1, 0, 1, height()), KelvoColor::borderSecondary().color());
}
