#pragma once

#include <QWidget>

class ProfileManager;
class Toast;
class QVBoxLayout;

// The banners above the account list, in this order: Claude Desktop is not installed (no
// close control), Claude Desktop was updated, and an error not tied to one account. Closing
// the last two clears the manager's notice.
class AccountNotices : public QWidget
{
    Q_OBJECT
public:
    explicit AccountNotices(ProfileManager *manager, QWidget *parent = nullptr);

    QList<Toast *> toasts() const { return m_toasts; }
    // Looks again whether Claude Desktop is installed: nothing reports it being installed
    // or removed, so the page asks whenever it is shown.
    void refresh();

private:

    ProfileManager *m_manager;
    QVBoxLayout *m_layout;
    QList<Toast *> m_toasts;
};
