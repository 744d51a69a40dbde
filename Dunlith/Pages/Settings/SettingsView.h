#pragma once

#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/SettingsSection.h"

#include <QMap>
#include <QWidget>

class KelvoLabel;
class SidebarItem;
class QVBoxLayout;

// The settings window's content: the sections in their five groups down a 210-wide sidebar
// and, beside it, the chosen section under its title. The choice is the preference
// "settingsSection"; a missing or unknown stored text shows General and is left as it is
// until a section is picked. The section's view is made anew at every pick, so what it
// showed last time (a message, a pending choice) starts over.
class SettingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 210;

    explicit SettingsView(const AppEnvironment &environment, QWidget *parent = nullptr);

    // The section the stored preference names (General when it names none).
    SettingsSection storedSection() const;

    SettingsSection section() const { return m_section; }
    QWidget *detail() const { return m_detail; }
    QString detailTitle() const;

    // Reads the preference again and shows its section.
    void showStoredSection();
    // A pick in the sidebar: stores the section and shows it.
    void select(SettingsSection section);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeSidebar();
    void show(SettingsSection section);

    AppEnvironment m_environment;
    SettingsSection m_section = SettingsSection::general;
    QMap<SettingsSection, SidebarItem *> m_items;
    KelvoLabel *m_title;
    QVBoxLayout *m_detailLayout;
    QWidget *m_detail = nullptr;
};
