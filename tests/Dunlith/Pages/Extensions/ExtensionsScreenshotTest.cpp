// Renders every page, pane and sheet of the extension pages from the fixture home, light and
// dark, into build/.../tests/Dunlith/Pages/Extensions/screenshots/ for a person to look at.
#include "PageEnvironment.h"

#include "DesignSystem/Components/TextInput.h"
#include "Pages/Extensions/MCPServersPage.h"
#include "Pages/Extensions/NewSkillSheet.h"
#include "Widgets/WidgetTesting.h"

#include <QDir>

using Mode = ExtensionsPage::Mode;

namespace {

// Grabs the widget once per appearance and saves each picture as name-light.png and name-dark.png.
// It returns void because ASSERT_TRUE leaves by a bare return. That return ends only this
// function, so after a failed settle the calling test goes on to its next capture.
void capture(QWidget *widget, const QString &name)
{
    const QString folder = QStringLiteral(KELVO_TEST_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (const auto &[appearance, suffix] : {std::pair {Appearance::Light, "light"}, std::pair {Appearance::Dark, "dark"}}) {
        WidgetTesting::useAppearance(appearance);
        ASSERT_TRUE(WidgetTesting::settle(widget)) << name.toStdString();
        const QImage image = widget->grab().toImage();
        // Guards against saving an empty picture: more than a quarter of the pixels must be inked,
        // so a 1100 by 1000 image needs over 275,000.
        EXPECT_GT(WidgetTesting::inkedPixels(image), image.width() * image.height() / 4) << name.toStdString();
        EXPECT_TRUE(image.save(folder + u'/' + WidgetTesting::screenshotName(name) + u'-' + QLatin1String(suffix)
                               + QStringLiteral(".png")));
    }
    // The loop ends in dark, so light is put back for whatever the test builds or captures next.
    WidgetTesting::useAppearance(Appearance::Light);
}

} // namespace

TEST(ExtensionsScreenshots, pagesPanesAndSheet)
{
    WidgetTesting::useAppearance(Appearance::Light);
    PageEnvironment env;
    {
        const auto page = env.page(Mode::all);
        capture(page.get(), QStringLiteral("extensions"));
        page->select(QStringLiteral("mcp|code-default|notes"));
        capture(page.get(), QStringLiteral("extensions-detail"));
        page->select(QStringLiteral("plugin|code-default|formatter@shop"));
        capture(page.get(), QStringLiteral("extensions-plugin"));
        // Drops the plugin selected above before the tab changes, so the library picture doesn't
        // start from that selection.
        page->select(std::nullopt);
        page->setTab(ExtensionsPage::Tab::library);
        ASSERT_TRUE(WidgetTesting::settle(page.get())) << "the tab mark slides to its segment";
        capture(page.get(), QStringLiteral("extensions-library"));
    }
    {
        const auto page = env.page(Mode::skills);
        capture(page.get(), QStringLiteral("skills"));
        page->createSkill();
        NewSkillSheet *sheet = page->newSkillSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->nameField()->setText(QStringLiteral("Bad Name"));
        ASSERT_TRUE(WidgetTesting::settle(sheet));
        capture(sheet, QStringLiteral("new-skill"));
    }
    MCPServersPage servers(env.environment);
    // The spy exists before the page is shown, so a load that finishes early is still counted.
    QSignalSpy loaded(&servers, &MCPServersPage::otherServersLoaded);
    servers.resize(1100, 1000);
    servers.show();
    ASSERT_TRUE(loaded.wait(20000));
    capture(&servers, QStringLiteral("mcp-servers"));
}
