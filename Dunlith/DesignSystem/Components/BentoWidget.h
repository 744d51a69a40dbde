#pragma once

#include "DesignSystem/Components/KelvoSurface.h"

class KelvoLabel;
class QHBoxLayout;

// One dashboard widget's card: a header (the symbol, the title in capitals, a flexible space,
// then the accessory) over the body. The body fills the rest of the card, top-leading, and
// clips what does not fit. The frame has no size of its own: it fills its grid cell.
class BentoWidget : public KelvoSurface
{
    Q_OBJECT
public:
    BentoWidget(const QString &title, const QString &symbol, QWidget *parent = nullptr);

    // Small controls at the trailing end of the header; the widget takes ownership.
    void setAccessory(QWidget *accessory);
    // The body; the widget takes ownership (a previous body is deleted).
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    KelvoLabel *titleLabel() const { return m_title; }
    QWidget *body() const;

private:
    class Body;

    KelvoLabel *m_title;
    QHBoxLayout *m_header;
    QWidget *m_accessory = nullptr;
    Body *m_body;
    QWidget *m_content = nullptr;
};
