#pragma once

#include "DesignSystem/Components/Toast.h"
#include "DesignSystem/Vocabulary/KelvoTone.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

// A page's notice in a band of its own along the bottom of a view (a scroll area, or any
// widget that lays out its content): the owner ends the content above the band, so a notice
// never covers a control, wherever the page is scrolled. The notice sits at the band's
// trailing end; the controls the user has just used (the focused one, the one under the
// pointer) are kept in view. A new notice replaces the one shown.
class ToastBand : public QObject
{
    Q_OBJECT
public:
    static constexpr int margin = 16;
    static constexpr int widest = 420;
    // Asks the owner to end the host's content `height` above its bottom edge (0 once the
    // notice is gone): a scroll area's viewport margins, a layout's bottom margin.
    using Reserve = std::function<void(int height)>;

    ToastBand(QWidget *host, Reserve reserve);

    // onClose runs when the notice's close button is pressed; the owner then calls clear().
    void show(const QString &title, std::optional<QString> message, KelvoTone tone, std::function<void()> onClose);
    void clear();
    // Null while no notice shows.
    Toast *toast() const { return m_toast; }
    // The height the band takes now; 0 without a notice.
    int height() const { return m_band; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void removeToast();
    void reserve(int height);
    static QWidget *controlUnderPointer();
    void keepInView(QWidget *control);

    QWidget *m_host;
    Reserve m_reserve;
    QPointer<Toast> m_toast;
    int m_band = 0;
};
