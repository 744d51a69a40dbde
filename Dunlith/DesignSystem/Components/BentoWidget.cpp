#include "DesignSystem/Components/BentoWidget.h"

#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Places the content at its top-leading corner, as wide as the body and as tall as the body or
// the content's own height, whichever is more; children are clipped to the body.
class BentoWidget::Body : public QWidget
{
public:
    explicit Body(QWidget *parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    void setContent(QWidget *content)
    {
        m_content = content;
        if (m_content) {
            m_content->setParent(this);
            m_content->installEventFilter(this);
            m_content->show();
            place();
        }
    }

    QSize minimumSizeHint() const override { return {0, 0}; }
    QSize sizeHint() const override { return m_content ? m_content->sizeHint() : QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_content && event->type() == QEvent::LayoutRequest)
            place();
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        if (!m_content)
            return;
        const int natural = m_content->hasHeightForWidth() ? m_content->heightForWidth(width())
                                                            : m_content->sizeHint().height();
        m_content->setGeometry(0, 0, width(), qMax(height(), natural));
    }

    QWidget *m_content = nullptr;
};

BentoWidget::BentoWidget(const QString &title, const QString &symbol, QWidget *parent)
    : KelvoSurface(14, KelvoColor::surface(), 16, parent)
    , m_title(new KelvoLabel(title, KelvoFont::metadata(), KelvoColor::textSecondary(), this))
    , m_header(new QHBoxLayout)
    , m_body(new Body(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    contentLayout()->setSpacing(12);
    m_header->setSpacing(8);
    m_header->addWidget(new SymbolView(symbol, 12, SymbolImage::Weight::Medium, KelvoColor::textTertiary(), this));
    m_title->setUppercase(true, 0.4);
    m_header->addWidget(m_title);
    m_header->addStretch(1);
    contentLayout()->addLayout(m_header);
    contentLayout()->addWidget(m_body, 1);
}

namespace {

// A replaced part is hidden at once and deleted later (it may be handling the click that
// replaced it). Hiding matters: a deleteLater() made before the event loop runs (the first
// snapshot comes while the window opens) waits until that loop ends.
void retire(QWidget *part)
{
    if (!part)
        return;
    part->hide();
    part->deleteLater();
}

} // namespace

void BentoWidget::setAccessory(QWidget *accessory)
{
    retire(m_accessory);
    m_accessory = accessory;
    if (accessory)
        m_header->addWidget(accessory);
}

void BentoWidget::setContent(QWidget *content)
{
    retire(m_content);
    m_content = content;
    m_body->setContent(content);
}

QWidget *BentoWidget::body() const
{
    return m_body;
}
