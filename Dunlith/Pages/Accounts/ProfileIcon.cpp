#include "Pages/Accounts/ProfileIcon.h"

#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"
#include "Pages/Accounts/ProfileColors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// Reports the icon as invisible, so screen readers pass over it.
class HiddenIconAccessible : public QAccessibleWidget
{
public:
    explicit HiddenIconAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface *hiddenIconFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ProfileIcon") && object && object->isWidgetType())
        return new HiddenIconAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

ProfileIcon::ProfileIcon(ProfileColor color, const QString &symbol, int size, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_symbol(symbol)
    , m_size(size)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(hiddenIconFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFixedSize(size, size);
}

void ProfileIcon::setIcon(ProfileColor color, const QString &symbol)
{
    if (color == m_color && symbol == m_symbol)
        return;
    m_color = color;
    m_symbol = symbol;
    update();
}

void ProfileIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    QColor fill = ProfileColors::color(m_color);
    fill.setAlphaF(0.16f);
    QColor border = ProfileColors::color(m_color);
    border.setAlphaF(0.28f);
    KelvoPainting::fillShape(painter, box, cornerRadius(m_size), fill, border);
    SymbolImage::paint(painter, box, m_symbol, symbolSize(m_size), ProfileColors::color(m_color),
                       SymbolImage::Weight::Medium);
}
