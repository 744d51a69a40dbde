#pragma once

#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

// A page's notice floating over the bottom trailing corner of a host (a scrolling page's
// viewport: what the user sees of the page), above what is there. A notice that appears
// after an action so moves nothing the user is about to click, and shows wherever the page is
// scrolled. It follows the host's size; a new notice replaces the one shown.
class ToastOverlay : public QObject
{
    Q_OBJECT
public:
    static constexpr int margin = 16;
    static constexpr int widest = 420;
    // Told the height the notice covers at the bottom of the host (0 once it is gone), so that
    // the page can add that much room after its end and the end can still scroll into view.
    using MakeRoom = std::function<void(int height)>;

    explicit ToastOverlay(QWidget *host, MakeRoom makeRoom = {});

    // onClose runs when the notice's close button is pressed; the owner then calls clear().
    void show(const QString &title, std::optional<QString> message, KelvoTone tone, std::function<void()> onClose);
    void clear();
    // Null while no notice shows.
    Toast *toast() const { return m_toast; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void removeToast();
    void makeRoom(int height);

    QWidget *m_host;
    MakeRoom m_makeRoom;
    QPointer<Toast> m_toast;
    int m_room = 0;
};
