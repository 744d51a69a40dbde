/*
 * Shows the analysis's assets as rows with checkboxes, the missing material and a folder row, and
 * writes the user's choices to the model's brief. An edit copies the brief, changes the copy and
 * hands it back with setBrief(). Nothing here listens to the model, so refresh() must be called
 * from outside after the brief or the analysis changes. It takes its data from the model and
 * rebuilds rows only when their content differs from what was last shown.
 */
#include "Pages/Motion/AssetsCard.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoCheckbox.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "MotionStudio/MotionStudioModel.h"
#include "Pages/Motion/PathRow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

KelvoLabel *wrapped(const QString &text, const QFont &font, const KelvoColor &color, QWidget *parent)
{
    auto *label = new KelvoLabel(text, font, color, parent);
    label->setWrapping(true);
    return label;
}

// Expects widgets placed directly in the layout. takeAt() hands over the item, which is deleted
// here, but the widget still belongs to its parent: it is hidden at once and deleted when control
// returns to the event loop, so a rebuild started from one of its own signals does not destroy it
// midway.
void clear(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

// Members are initialised in the order the header declares them, so each container must stay
// declared before the layout built on it.
AssetsCard::AssetsCard(MotionStudioModel *model, PathChooser::Function choose, QWidget *parent)
    : MotionCard(tr("Resources"), QStringLiteral("photo.on.rectangle"), parent)
    , m_model(model)
    , m_choose(std::move(choose))
    , m_assetsHint(hint(tr("Files Claude found in the project for this video. Untick what shouldn't be used."), this))
    , m_assetList(new QWidget(this))
    , m_assetLayout(new QVBoxLayout(m_assetList))
    , m_missing(new QWidget(this))
    , m_missingLayout(new QVBoxLayout(m_missing))
    , m_folder(new PathRow(tr("Extra folder: screenshots, recordings…"), tr("Choose a folder…"), this))
    , m_note(wrapped(tr("The analysis finds the logo, screens and fonts in the project by itself. Without them, Claude "
                        "rebuilds the UI from the app's code."),
                     KelvoFont::caption(), KelvoColor::textTertiary(), this))
{
    m_assetLayout->setContentsMargins(0, 0, 0, 0);
    m_assetLayout->setSpacing(12);
    m_missingLayout->setContentsMargins(0, 0, 0, 0);
    m_missingLayout->setSpacing(3);
    addItem(m_assetsHint);
    addItem(m_assetList);
    addItem(m_missing);
    addItem(m_folder);
    addItem(m_note);
    connect(m_folder->chooseButton(), &KelvoButton::clicked, this, [this] {
        // Without a chosen folder the brief stays as it is. The brief is read only after the
        // chooser returns, so a change made to it in the meantime is kept.
        if (const std::optional<QString> chosen = m_choose(PathChooser::Kind::folder, window())) {
            MotionBrief brief = m_model->brief();
            brief.assetsFolder = *chosen;
            m_model->setBrief(brief);
        }
    });
    refresh();
}

void AssetsCard::tick(const QString &path, bool on)
{
    MotionBrief brief = m_model->brief();
    // Removing first keeps a path in the list at most once. Ticking a path that is already there
    // moves it to the end: "a" in [a, b] gives [b, a].
    brief.assets.removeAll(path);
    if (on)
        brief.assets.append(path);
    m_model->setBrief(brief);
}

void AssetsCard::showAssets(const QList<MotionAnalysis::Asset> &assets)
{
    QStringList paths;
    // The line break keeps path and use apart in the comparison, so "ab" with "c" does not equal
    // "a" with "bc".
    for (const MotionAnalysis::Asset &asset : assets)
        paths.append(asset.path + QLatin1Char('\n') + asset.use);
    // Same assets in the same order: the rows stay, so a click that leads back to refresh() does
    // not replace the box just clicked. Ticks are not part of the comparison; refresh() sets them.
    if (paths == m_paths)
        return;
    m_paths = paths;
    // The pointers are dropped along with the rows, so assets() does not hand out boxes that await
    // deletion.
    m_boxes.clear();
    clear(m_assetLayout);
    for (const MotionAnalysis::Asset &asset : assets) {
        auto *row = new QWidget(m_assetList);
        // The label shows only the file name, so files of the same name in different folders look
        // alike; the tooltip and the accessible name carry the full path.
        row->setToolTip(asset.path);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto *box = new KelvoCheckbox(QString(), {}, row);
        box->setAccessibleName(asset.path);
        layout->addWidget(box, 0, Qt::AlignTop);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(1);
        lines->addWidget(new KelvoLabel(QFileInfo(asset.path).fileName(), KelvoFont::bodySmall(), KelvoColor::textPrimary(), row));
        lines->addWidget(wrapped(asset.use, KelvoFont::caption(), KelvoColor::textTertiary(), row));
        layout->addLayout(lines, 1);
        // The path is captured by value, as the asset is only a reference into the caller's list,
        // which may be gone by the time of a click.
        connect(box, &KelvoCheckbox::clicked, this, [this, path = asset.path](bool on) { tick(path, on); });
        m_assetLayout->addWidget(row);
        m_boxes.append(box);
    }
}

void AssetsCard::showMissing(const QStringList &missing)
{
    if (missing == m_missingShown)
        return;
    m_missingShown = missing;
    clear(m_missingLayout);
    // The title is built only above at least one entry; an empty list leaves the layout empty.
    if (missing.isEmpty())
        return;
    auto *title = new QWidget(m_missing);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    titleRow->addWidget(new SymbolView(QStringLiteral("lightbulb"), 11, SymbolImage::Weight::Semibold, KelvoColor::warning(), title));
    QFont semibold = KelvoFont::caption();
    semibold.setWeight(QFont::DemiBold);
    titleRow->addWidget(new KelvoLabel(tr("For the best result, add:"), semibold, KelvoColor::warning(), title),
                        1);
    m_missingLayout->addWidget(title);
    for (const QString &entry : missing)
        m_missingLayout->addWidget(wrapped(tr("• %1").arg(entry), KelvoFont::caption(), KelvoColor::textSecondary(), m_missing));
}

void AssetsCard::refresh()
{
    const MotionAnalysis *current = m_model->current();
    const QList<MotionAnalysis::Asset> assets = current ? current->assets : QList<MotionAnalysis::Asset>();
    showAssets(assets);
    // Box i belongs to asset i, because showAssets() has either built the boxes from this list or
    // found the same paths in the same order. The ticks are set from the brief even when the rows
    // were kept.
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setChecked(m_model->brief().assets.contains(assets[i].path));
    m_assetsHint->setVisible(!assets.isEmpty());
    m_assetList->setVisible(!assets.isEmpty());
    showMissing(current ? current->missingAssets : QStringList());
    m_missing->setVisible(current && !current->missingAssets.isEmpty());
    m_folder->setPath(m_model->brief().assetsFolder);
    m_note->setVisible(!current);
}
