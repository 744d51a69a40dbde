/*
 * Shows whether one account has its own launcher app, with an icon, a name, a location line and
 * the buttons that fit that state. Everything variable is redone by refresh(), which runs at
 * construction, on setProfile() and whenever the manager emits generatedAppsChanged. It looks up
 * the bundle path once and uses that result for the name, the icon and the choice of buttons, so
 * that they agree. The buttons only call the manager; the section itself changes when the
 * manager's signal arrives.
 */
#include "Pages/Accounts/StandaloneAppSection.h"

#include "Accounts/AppGenerator.h"
#include "Accounts/ProfileManager.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Accounts/ProfileIcon.h"
#include "Platform/RegularFile.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kFrame = 36;

QFont medium(QFont font)
{
    font.setWeight(QFont::Medium);
    return font;
}
} // namespace

StandaloneAppSection::StandaloneAppSection(ProfileManager *manager, const Profile &profile, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_profile(profile)
    , m_iconFrame(new QWidget(this))
    , m_name(new KelvoLabel(QString(), medium(KelvoFont::body()), KelvoColor::textPrimary(), this))
    , m_location(new KelvoLabel(QString(), KelvoFont::caption(), KelvoColor::textTertiary(), this))
    , m_buttonRow(new QHBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    m_iconFrame->setFixedSize(kFrame, kFrame);
    auto *frameLayout = new QVBoxLayout(m_iconFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_iconFrame);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_name);
    lines->addWidget(m_location);
    top->addLayout(lines, 1);
    layout->addLayout(top);

    auto *description = new KelvoLabel(tr("A separate app for this account, launchable from Files or the application "
                                          "menu — even when Kelvo AI is closed."),
                                       KelvoFont::bodySmall(), KelvoColor::textSecondary(),
                                       this);
    description->setWrapping(true);
    layout->addWidget(description);

    m_buttonRow->setSpacing(8);
    layout->addLayout(m_buttonRow);

    // The signal covers later changes; the direct call fills the labels, icon and button row,
    // which are still empty at this point.
    connect(manager, &ProfileManager::generatedAppsChanged, this, &StandaloneAppSection::refresh);
    refresh();
}

void StandaloneAppSection::setProfile(const Profile &profile)
{
    m_profile = profile;
    refresh();
}

// The lookup goes by profile id, so an account that has been renamed still finds its launcher.
std::optional<QString> StandaloneAppSection::app() const
{
    const auto found = m_manager->generatedApps().constFind(m_profile.id);
    if (found == m_manager->generatedApps().constEnd())
        return std::nullopt;
    return *found;
}

QString StandaloneAppSection::nameLine(const Profile &profile, const std::optional<QString> &app)
{
    if (!app)
        return AppGenerator::displayName(profile.name);
    // An existing bundle is named after its file, so this can differ from the profile's present
    // name. A path ending in "Claude Work.app" gives "Claude Work"; a file name without that
    // ending stays whole.
    QString name = QFileInfo(*app).fileName();
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    return name;
}

std::optional<QPixmap> StandaloneAppSection::bundleIcon(const QString &app)
{
    // The generator writes a 512-pixel PNG of some kilobytes.
    constexpr qint64 maxIconBytes = 8 * 1024 * 1024;
    const QString icon = app + QStringLiteral("/Contents/Resources/") + QLatin1String(AppGenerator::iconFolderName)
                         + QLatin1Char('/') + QLatin1String(AppGenerator::entryIconFile);
    const auto bytes = RegularFile::read(icon, {.maxBytes = maxIconBytes, .links = FileLinks::followAnywhere});
    QPixmap pixmap;
    // A failed read and bytes that do not decode as an image end the same way, and showIcon() then
    // falls back to the folder symbol.
    if (!bytes || !pixmap.loadFromData(*bytes))
        return std::nullopt;
    return pixmap;
}

void StandaloneAppSection::refresh()
{
    const std::optional<QString> bundle = app();
    m_name->setText(nameLine(m_profile, bundle));
    m_location->setText(bundle ? tr("In ~/Applications — also in the application menu") : tr("Not created"));
    showIcon(bundle);

    // The manager may emit its signal while one of these buttons is still handling a click, so
    // they are hidden now and deleted once control is back in the event loop. A plain delete could
    // destroy the sender in the middle of its own signal.
    for (KelvoButton *button : std::as_const(m_buttons)) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    // This also removes the old stretch, which would otherwise pile up with each refresh. Deleting
    // a layout item does not delete its widget, so the buttons still wait for deleteLater().
    while (QLayoutItem *item = m_buttonRow->takeAt(0))
        delete item;
    // The handlers capture copies, so a click acts on the profile its button was built for, even
    // if m_profile is replaced during the call.
    ProfileManager *manager = m_manager;
    const Profile profile = m_profile;
    if (!bundle) {
        addButton(tr("Create app"), KelvoButtonKind::Secondary, [manager, profile] {
            manager->createApp(profile);
            manager->revealApp(profile);
        });
    } else {
        addButton(tr("Show in Files"), KelvoButtonKind::Secondary, [manager, profile] { manager->revealApp(profile); });
        addButton(tr("Remove app"), KelvoButtonKind::Ghost, [manager, profile] { manager->removeApp(profile); });
    }
    m_buttonRow->addStretch(1);
}

void StandaloneAppSection::showIcon(const std::optional<QString> &app)
{
    // Deleting a widget also takes it out of its layout, so the frame holds one icon at a time. On
    // the first call m_icon is null and nothing happens.
    delete m_icon;
    QWidget *icon = nullptr;
    if (!app) {
        icon = new ProfileIcon(m_profile.color, m_profile.symbol, 32, m_iconFrame);
        auto *translucent = new QGraphicsOpacityEffect(icon);
        translucent->setOpacity(0.5);
        icon->setGraphicsEffect(translucent);
        m_shownIcon = Icon::account;
    } else if (const auto bundle = bundleIcon(*app)) {
        auto *image = new QLabel(m_iconFrame);
        // The picture is scaled to 72 pixels for a label 36 wide, which keeps it sharp on a
        // display with a scale factor of 2; setScaledContents() fits it to the label.
        image->setPixmap(bundle->scaled(kFrame * 2, kFrame * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        image->setScaledContents(true);
        image->setFixedSize(kFrame, kFrame);
        icon = image;
        m_shownIcon = Icon::bundle;
    } else {
        icon = new SymbolView(u"folder"_symbol, 28, SymbolImage::Weight::Regular, KelvoColor::textSecondary(),
                              m_iconFrame);
        m_shownIcon = Icon::folder;
    }
    m_iconFrame->layout()->addWidget(icon);
    m_iconFrame->layout()->setAlignment(icon, Qt::AlignCenter);
    m_icon = icon;
}

void StandaloneAppSection::addButton(const QString &text, KelvoButtonKind kind, std::function<void()> action)
{
    auto *button = new KelvoButton(text, kind, KelvoControlSize::Small, this);
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    m_buttonRow->addWidget(button);
    m_buttons.append(button);
}
