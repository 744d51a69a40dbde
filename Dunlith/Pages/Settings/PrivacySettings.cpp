/*
 * Sets out three blocks of fixed text, then a live block for the usage cache, whose size is read
 * from disk each time it is shown. showCacheSize runs on a change in the cache's folder, on the
 * hub's lastRefreshChanged and after a click on the clear button. Without a usage hub the cache
 * path is empty, the button is disabled and no folder is followed.
 */
#include "Pages/Settings/PrivacySettings.h"

#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "Pages/Settings/FileSizeText.h"
#include "Pages/Settings/SettingsForm.h"
#include "Usage/UsageHub.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

PrivacySettings::PrivacySettings(const AppEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
{
    SettingsForm *form = SettingsForm::filling(this);

    SettingsBlock *stays = form->addBlock(tr("Stays on this computer"));
    stays->addDescriptionRow(tr("Memory, accounts, layouts"), tr("This computer only"));
    stays->addDescriptionRow(tr("Claude Code logs"), tr("Read locally, metadata only"));
    stays->setFooter(tr("Analytics reads models, token counts, times, folders and edited file paths from Claude "
                        "Code's logs; conversation text is never read or kept."));

    SettingsBlock *leaves = form->addBlock(tr("Leaves this computer"));
    leaves->addDescriptionRow(tr("Claude API (optional)"), tr("Prompt request and draft"));
    leaves->addDescriptionRow(tr("Claude Code"), tr("Prompt Engineer and Motion Studio requests with project memory, "
                                                    "and the files it reads"));
    leaves->addDescriptionRow(tr("Memory server"), tr("The memories your Claude clients ask for"));
    leaves->addDescriptionRow(tr("Usage limits"), tr("Each account's sign-in token, to Anthropic"));
    leaves->addDescriptionRow(tr("Speech services"), tr("Preview text; builds send the voice-over with your keys"));
    leaves->addDescriptionRow(tr("Update checks"), tr("Only when an update feed is set up"));
    leaves->setFooter(tr("The Claude API is used only when you pick that engine in the Prompt Engineer. Claude Code "
                         "sends what it is given to Anthropic under your account."));

    SettingsBlock *secrets = form->addBlock(tr("Secrets"));
    secrets->addDescriptionRow(tr("Keyring"), tr("Anthropic API key"));
    secrets->addDescriptionRow(tr("Speech keys"), tr("Private files only you can read"));
    secrets->addDescriptionRow(tr("MCP secrets"), tr("Never displayed (names only)"));

    SettingsBlock *cache = form->addBlock();
    m_cacheSize = cache->addValueRow(tr("Usage cache"), fileSize({cachePath()}));
    m_clear = new KelvoButton(tr("Clear Usage Cache"), KelvoButtonKind::Secondary, KelvoControlSize::Small);
    cache->addRow(m_clear);
    cache->setFooter(tr("Token counts already read from Claude Code's logs. Clearing it makes Kelvo AI read the logs "
                        "again (a few seconds)."));
    // clearCache uses the usage hub unchecked; the disabled button keeps it from being called
    // without one.
    m_clear->setEnabled(m_environment.usage);
    connect(m_clear, &QAbstractButton::clicked, this, &PrivacySettings::clearCache);
    followCacheFile();
}

// The cache is rewritten in the background after each reading of the logs, by a new file
// put in place of the old: its folder tells when, and the row then shows the size it has.
void PrivacySettings::followCacheFile()
{
    // A missing hub gives an empty path, so past this return the hub is known to exist, as the
    // connection to lastRefreshChanged below needs.
    if (cachePath().isEmpty())
        return;
    auto *watcher = new QFileSystemWatcher(this);
    // QFileSystemWatcher stops following a file once it is removed or renamed, so a watch on the
    // cache file itself would end at its first replacement.
    const QString folder = QFileInfo(cachePath()).absolutePath();
    // addPath fails for a folder that doesn't exist yet, so this may be called again at any time;
    // the check keeps a folder already watched from being added twice.
    const auto watch = [watcher, folder] {
        if (!watcher->directories().contains(folder))
            watcher->addPath(folder);
    };
    watch();
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, &PrivacySettings::showCacheSize);
    // A folder made by the first reading of the logs is watched from then on.
    connect(m_environment.usage, &UsageHub::lastRefreshChanged, watcher, [this, watch] {
        // The cache may already lie in a folder that is watched only from now on. No folder signal
        // tells of that, so the size is shown here as well.
        watch();
        showCacheSize();
    });
}

void PrivacySettings::showCacheSize()
{
    m_cacheSize->setText(fileSize({cachePath()}));
}

QString PrivacySettings::cachePath() const
{
    // Asked of the hub at each use and not stored; callers take the empty string as "no cache
    // file".
    return m_environment.usage ? m_environment.usage->cachePath() : QString();
}

void PrivacySettings::clearCache()
{
    // A cache that is already gone needs no removal; the logs are read again all the same.
    QFile::remove(cachePath());
    // Shown directly, as the watcher's signal arrives only later, through the event loop.
    showCacheSize();
    // Comes after the removal, so that the new reading doesn't start with the old file still in
    // place.
    m_environment.usage->refresh();
}
