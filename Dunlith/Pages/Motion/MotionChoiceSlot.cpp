#include "Pages/Motion/MotionChoiceSlot.h"

#include "DesignSystem/Components/AccessibleChoice.h"
#include "DesignSystem/Components/AccessibleRole.h"
#include "DesignSystem/Components/KelvoSegmented.h"

#include <QHBoxLayout>

namespace {

bool sameOptions(const KelvoOptions &a, const KelvoOptions &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].value != b[i].value || a[i].title != b[i].title)
            return false;
    }
    return true;
}

} // namespace

MotionChoiceSlot::MotionChoiceSlot(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    // The control is made later, when the options come: the slot holds the group's name.
    AccessibleChoice::setGroup(this, AccessibleChoice::Group::labelled);
}

void MotionChoiceSlot::show(const KelvoOptions &options, const QVariant &selection)
{
    if (!m_control || !sameOptions(options, m_options)) {
        // The old control may be the one whose click led here: it goes once the click is over.
        if (m_control) {
            m_control->disconnect(this);
            m_control->hide();
            m_control->deleteLater();
        }
        m_options = options;
        m_control = new KelvoSegmented(options, this);
        // The slot is the group, named by its field: the control inside is no second one.
        AccessibleRole::set(m_control, QAccessible::Client);
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_control);
        connect(m_control, &KelvoSegmented::selectionChanged, this, &MotionChoiceSlot::chosen);
    }
    const QSignalBlocker quiet(m_control);
    m_control->setSelection(selection);
}
