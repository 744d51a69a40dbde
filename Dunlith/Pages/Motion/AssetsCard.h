#pragma once

#include "Motion/MotionAnalysis.h"
#include "Pages/Motion/MotionCard.h"
#include "Pages/Motion/PathChooser.h"

class KelvoCheckbox;
class KelvoLabel;
class MotionStudioModel;
class PathRow;
class QVBoxLayout;

// The project files the analysis found for the video, ticked while the brief uses them,
// the material that would improve it, and one extra folder of the user's own material.
class AssetsCard : public MotionCard
{
    Q_OBJECT
public:
    AssetsCard(MotionStudioModel *model, PathChooser::Function choose, QWidget *parent = nullptr);

    void refresh();

    const QList<KelvoCheckbox *> &assets() const { return m_boxes; }
    PathRow *folder() const { return m_folder; }
    QWidget *missing() const { return m_missing; }

private:
    void showAssets(const QList<MotionAnalysis::Asset> &assets);
    void showMissing(const QStringList &missing);
    void tick(const QString &path, bool on);

    MotionStudioModel *m_model;
    PathChooser::Function m_choose;
    KelvoLabel *m_assetsHint;
    QWidget *m_assetList;
    QVBoxLayout *m_assetLayout;
    QList<KelvoCheckbox *> m_boxes;
    QStringList m_paths;
    QWidget *m_missing;
    QVBoxLayout *m_missingLayout;
    QStringList m_missingShown;
    PathRow *m_folder;
    KelvoLabel *m_note;
};
