#pragma once

#include "Shell/Model/AppEnvironment.h"
#include "Shell/Model/SettingsSection.h"

#include <QMap>
#include <QWidget>

class KelvoLabel;
class SidebarItem;
class QVBoxLayout;

// The settings window's content: the sections in their five groups down a sidebar at least
// 210 wide, wider when a title needs it (French ones do), and, beside it, the chosen section under its title. The choice is the preference
// "settingsSection"; a missing or unknown stored text shows General and is left as it is
// until a section is picked. The section's view is made anew at every pick, so what it
// showed last time (a message, a pending choice) starts over.
class SettingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int narrowestSidebarWidth = 210;

    explicit SettingsView(const AppEnvironment &environment, QWidget *parent = nullptr);

    // The section the stored preference names (General when it names none).
    SettingsSection storedSection() const;

    SettingsSection section() const { return m_section; }
    QWidget *detail() const { return m_detail; }
    QWidget *sidebar() const { return m_sidebar; }
    QString detailTitle() const;
    // Above every section while the preferences cannot be saved.
    KelvoLabel *saveFailure() const { return m_saveFailure; }

    // Reads the preference again and shows its section.
    void showStoredSection();
    // A pick in the sidebar: stores the section and shows it.
    void select(SettingsSection section);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeSidebar();
    void show(SettingsSection section);
    void showSaveFailure();

    AppEnvironment m_environment;
    SettingsSection m_section = SettingsSection::general;
    QWidget *m_sidebar = nullptr;
    QMap<SettingsSection, SidebarItem *> m_items;
    KelvoLabel *m_title;
    KelvoLabel *m_saveFailure;
    QVBoxLayout *m_detailLayout;
    QWidget *m_detail = nullptr;
};
