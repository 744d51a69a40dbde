#pragma once

#include "Accounts/Profile.h"
#include "DesignSystem/Components/KelvoButtonKind.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class KelvoButton;
class KelvoLabel;
class ProfileManager;
class QHBoxLayout;

// Whether a Claude Desktop account has its standalone app (the launcher in ~/Applications),
// with the commands to create, show or remove it. Follows the manager's list of launchers.
class StandaloneAppSection : public QWidget
{
    Q_OBJECT
public:
    StandaloneAppSection(ProfileManager *manager, const Profile &profile, QWidget *parent = nullptr);

    void setProfile(const Profile &profile);

    // The launcher's bundle when the manager lists one.
    std::optional<QString> app() const;
    // "Claude " and the name as the launcher will be called, or the bundle's name.
    static QString nameLine(const Profile &profile, const std::optional<QString> &app);
    // The icon shown: the bundle's own, read with a size cap; nothing when it has none that
    // reads as an image.
    static std::optional<QPixmap> bundleIcon(const QString &app);

    KelvoLabel *nameLabel() const { return m_name; }
    KelvoLabel *locationLabel() const { return m_location; }
    QList<KelvoButton *> buttons() const { return m_buttons; }
    // What the icon frame shows.
    enum class Icon { account, bundle, folder };
    Icon shownIcon() const { return m_shownIcon; }

private:
    void refresh();
    void showIcon(const std::optional<QString> &app);
    void addButton(const QString &text, KelvoButtonKind kind, std::function<void()> action);

    ProfileManager *m_manager;
    Profile m_profile;
    QWidget *m_iconFrame;
    KelvoLabel *m_name;
    KelvoLabel *m_location;
    QHBoxLayout *m_buttonRow;
    QList<KelvoButton *> m_buttons;
    QWidget *m_icon = nullptr;
    Icon m_shownIcon = Icon::account;
};
