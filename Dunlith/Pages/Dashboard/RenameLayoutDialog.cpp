/*
 * Builds a modal dialog in which the button and the field's submit signal share one handler, so
 * both ways of confirming do the same. The handler gives the text to the store before it accepts,
 * so the store has already dealt with the name when the dialog reports success.
 */
#include "Pages/Dashboard/RenameLayoutDialog.h"

#include "Dashboards/DashboardStore.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

RenameLayoutDialog::RenameLayoutDialog(DashboardStore *store, const QUuid &layoutId, const QString &name,
                                       QWidget *parent)
    : QDialog(parent)
    , m_name(new TextInput(tr("Name")))
    , m_rename(new KelvoButton(tr("Rename"), KelvoButtonKind::Primary))
    , m_cancel(new KelvoButton(tr("Cancel"), KelvoButtonKind::Secondary))
{
    setModal(true);
    setWindowTitle(tr("Rename layout"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(new KelvoLabel(tr("Rename layout"), KelvoFont::h3(), KelvoColor::textPrimary()));
    m_name->setText(name);
    column->addWidget(m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_rename);
    column->addLayout(buttons);
    setMinimumWidth(320);

    // The id is captured when the dialog is built, so the rename reaches that layout even if
    // another becomes active meanwhile. The store is held as a plain pointer and has to outlive
    // the dialog.
    const auto rename = [this, store, layoutId] {
        store->rename(layoutId, m_name->text());
        accept();
    };
    connect(m_rename, &KelvoButton::clicked, this, rename);
    connect(m_name, &TextInput::submitted, this, rename);
    connect(m_cancel, &KelvoButton::clicked, this, &QDialog::reject);
}
