#include "DesignSystem/Components/EmptyState.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoPainting.h"
#include "DesignSystem/Components/SymbolImage.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The symbol at 26 points, light, textTertiary, on a 56-square elevated tile of radius 14.
class SymbolTile : public QWidget
{
public:
    SymbolTile(const QString &symbol, QWidget *parent)
        : QWidget(parent)
        , m_symbol(symbol)
    {
        setFixedSize(56, 56);
        KelvoPainting::followAppearance(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KelvoPainting::fillShape(painter, rect(), 14, KelvoColor::elevated().color());
        SymbolImage::paint(painter, rect(), m_symbol, 26, KelvoColor::textTertiary().color(),
                           SymbolImage::Weight::Light);
    }

private:
    QString m_symbol;
};

} // namespace

EmptyState::EmptyState(const QString &symbol, const QString &title, const QString &message,
                       std::optional<QString> actionTitle, std::function<void()> action,
                       QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(12);
    layout->addWidget(new SymbolTile(symbol, this), 0, Qt::AlignHCenter);

    auto *titleLabel = new KelvoLabel(title, KelvoFont::h3(), KelvoColor::textPrimary(),
                                      KelvoLabel::Text::Localized, this);
    titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel);

    auto *messageLabel = new KelvoLabel(message, KelvoFont::body(), KelvoColor::textSecondary(),
                                        KelvoLabel::Text::Localized, this);
    messageLabel->setWrapping(true);
    messageLabel->setMaximumTextWidth(340);
    messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(messageLabel);

    if (actionTitle && action) {
        layout->addSpacing(8);
        m_button = new KelvoButton(*actionTitle, KelvoButtonKind::Primary, KelvoControlSize::Regular, this);
        connect(m_button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
    }
}
