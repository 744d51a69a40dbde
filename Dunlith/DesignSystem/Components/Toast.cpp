/*
 * Builds a notice as a row of symbol, texts and optional close button, and describes it to
 * assistive technology. The first construction installs an accessibility factory, whose interface
 * reads title, message and role back from the live Toast. Showing the notice raises one alert
 * unless makeListEntry() was called before.
 */
#include "DesignSystem/Components/Toast.h"

#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Tokens/InterfaceLanguage.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Components/KelvoToneColors.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "DesignSystem/Components/SymbolView.h"

#include <QAccessibleWidget>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A screen reader hears a notice as it comes: a notification (one announced as it shows),
// named by its title, with its message as its description.
class AccessibleToast : public QAccessibleWidget
{
public:
    explicit AccessibleToast(Toast *toast) : QAccessibleWidget(toast, QAccessible::Notification) {}

    QAccessible::Role role() const override
    {
        // Worked out on each query, so an interface made before makeListEntry() still reports the
        // new role.
        return static_cast<const Toast *>(widget())->isListEntry() ? QAccessible::ListItem : QAccessible::Notification;
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto *toast = static_cast<const Toast *>(widget());
        if (kind == QAccessible::Name)
            return toast->title();
        if (kind == QAccessible::Description)
            return toast->message().value_or(QString());
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *accessibleToast(const QString &className, QObject *object)
{
    // Other classes get null, which lets Qt go on to its other factories.
    if (className == QLatin1String(Toast::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleToast(static_cast<Toast *>(object));
    return nullptr;
}

KelvoLabel *wrapped(KelvoLabel *label)
{
    label->setWrapping(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

Toast::Toast(const QString &title, std::optional<QString> message, KelvoTone tone,
             std::function<void()> onClose, QWidget *parent)
    : KelvoSurface(10, KelvoColor::elevated(), 12, parent)
    , m_title(title)
    , m_message(message)
    , m_tone(tone)
{
    // A function-local static runs its initializer once per process, so further toasts do not
    // install the factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleToast);
        return true;
    }();
    Q_UNUSED(accessible);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    contentLayout()->addLayout(row);

    // The symbol takes the body text's size.
    row->addWidget(new SymbolView(symbolFor(tone), KelvoFont::body().pixelSize(), SymbolImage::Weight::Regular,
                                  toneColor(tone), this),
                   0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont titleFont = KelvoFont::body();
    titleFont.setWeight(QFont::Medium);
    // Titles carry reasons too ("Claude API: " and why it failed): both texts wrap, whole.
    texts->addWidget(wrapped(new KelvoLabel(title, titleFont, KelvoColor::textPrimary(), this)));
    // Tests whether a message was given, not whether it has text: an empty string still adds a
    // label.
    if (message)
        texts->addWidget(wrapped(new KelvoLabel(*message, KelvoFont::bodySmall(), KelvoColor::textSecondary(), this)));
    // The stretch gives the texts all the spare width, which keeps the close button at the
    // trailing edge.
    row->addLayout(texts, 1);

    if (onClose) {
        m_close = new IconButton(u"xmark"_symbol, InterfaceLanguage::localized(QT_TRANSLATE_NOOP("Kelvo", "Dismiss")),
                                 {.size = KelvoControlSize::Small}, this);
        // The button's lambda owns the callback from here on. With the toast as context, the
        // connection ends when the toast is destroyed.
        connect(m_close, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
        row->addWidget(m_close, 0, Qt::AlignTop);
    }

    auto *shadow = new QGraphicsDropShadowEffect(this);
    // An alpha of 46: 255 * 0.18 is 45.9, rounded.
    shadow->setColor(QColor(0, 0, 0, qRound(255 * 0.18)));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
}

void Toast::makeListEntry()
{
    // Has to be set before the first show; after that the alert has already gone out.
    m_listEntry = true;
    setFocusPolicy(Qt::TabFocus);
}

void Toast::showEvent(QShowEvent *event)
{
    KelvoSurface::showEvent(event);
    // Announced once, where the platform's screen readers take alerts; on Linux they announce
    // the notification role as it shows.
    if (m_announced || m_listEntry)
        return;
    // Stays set for the toast's lifetime, so hiding and showing it again does not repeat the
    // alert.
    m_announced = true;
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void Toast::paintEvent(QPaintEvent *event)
{
    // The surface is painted first so that the focus ring lies on top of it.
    KelvoSurface::paintEvent(event);
    KelvoPainting::focusRing(this, radius());
}

QString Toast::symbolFor(KelvoTone tone)
{
    // Without a default case, the compiler can warn when a new tone is not handled. The return
    // after the switch covers values outside the enumerators.
    switch (tone) {
    case KelvoTone::success: return u"checkmark.circle.fill"_symbol;
    case KelvoTone::warning: return u"exclamationmark.triangle.fill"_symbol;
    case KelvoTone::error: return u"xmark.octagon.fill"_symbol;
    case KelvoTone::neutral:
    case KelvoTone::accent:
    case KelvoTone::info: return u"info.circle.fill"_symbol;
    }
    return u"info.circle.fill"_symbol;
}
