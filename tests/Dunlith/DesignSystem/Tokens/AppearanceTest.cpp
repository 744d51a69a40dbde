/*
 * Checks that colours, fonts and the light or dark appearance agree with the stored setting and
 * the desktop. An appearance object combines the setting with the desktop's scheme, and colour
 * tokens look up the result each time they are asked for a colour. Tests therefore change the
 * setting or the application palette and read the same tokens again. Most build their own
 * appearance object with no portal behind it, so the scheme of the machine running them does not
 * matter.
 */
#include "DesignSystem/Tokens/AppAppearance.h"
#include "DesignSystem/Tokens/AppearanceSetting.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "Platform/Preferences.h"
#include "DesignSystem/Tokens/SystemColorScheme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// A portal name nobody owns: the desktop's scheme then comes from the palette.
SystemColorScheme *withoutPortal()
{
    return new SystemColorScheme(QStringLiteral("org.kelvo.test.NoPortal"));
}

QColor rgb(quint32 value)
{
    // Splits 0xRRGGBB into its bytes: 0x8B5CF6 gives 139, 92 and 246. The colour is opaque.
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

struct Token
{
    const char *name;
    // A reference, so the table reads the very token the program uses and not a copy of it.
    const KelvoColor &token;
    quint32 dark;
    quint32 light;
};

// A row with equal dark and light values describes a token that does not adapt, as with
// accentStrong and the four status colours; the test derives isAdaptive() from that.
const Token kTokens[] = {
    {"background", KelvoColor::background(), 0x111113, 0xF7F7F8},
    {"sidebar", KelvoColor::sidebar(), 0x171719, 0xEFEFF1},
    {"surface", KelvoColor::surface(), 0x1D1D20, 0xFFFFFF},
    {"elevated", KelvoColor::elevated(), 0x252528, 0xFFFFFF},
    {"hover", KelvoColor::hover(), 0x2B2B30, 0xE9E9EC},
    {"borderPrimary", KelvoColor::borderPrimary(), 0x303034, 0xD9D9DE},
    {"borderSecondary", KelvoColor::borderSecondary(), 0x26262A, 0xE6E6EA},
    {"accent", KelvoColor::accent(), 0xA78BFA, 0x7C5CF0},
    {"accentStrong", KelvoColor::accentStrong(), 0x8B5CF6, 0x8B5CF6},
    {"accentSubtle", KelvoColor::accentSubtle(), 0x302544, 0xEDE7FE},
    {"textPrimary", KelvoColor::textPrimary(), 0xF5F5F7, 0x17171A},
    {"textSecondary", KelvoColor::textSecondary(), 0x929298, 0x5E5E66},
    {"textTertiary", KelvoColor::textTertiary(), 0x68686F, 0x8E8E96},
    {"success", KelvoColor::success(), 0x35C99A, 0x35C99A},
    {"warning", KelvoColor::warning(), 0xF2B75B, 0xF2B75B},
    {"error", KelvoColor::error(), 0xF16B79, 0xF16B79},
    {"info", KelvoColor::info(), 0x7DA8F7, 0x7DA8F7},
};
} // namespace

TEST(KelvoColor, TokensFollowTheAppearanceWithoutBeingRebuilt)
{
    AppAppearance appearance(withoutPortal());
    // A view keeps tokens, not colours: copies taken before the switch must follow it too.
    std::vector<KelvoColor> kept;
    for (const Token &t : kTokens)
        kept.push_back(t.token);

    // Going back to Dark at the end shows that the switch works in both directions and that no
    // token stays on the light value.
    for (Appearance look : {Appearance::Dark, Appearance::Light, Appearance::Dark}) {
        appearance.setSetting(look == Appearance::Dark ? AppearanceSetting::Dark : AppearanceSetting::Light);
        ASSERT_EQ(AppAppearance::current(), look);
        for (size_t i = 0; i < std::size(kTokens); ++i) {
            const Token &t = kTokens[i];
            const QColor expected = rgb(look == Appearance::Dark ? t.dark : t.light);
            EXPECT_EQ(t.token.color(), expected) << t.name;
            EXPECT_EQ(kept[i].color(), expected) << t.name;
            EXPECT_EQ(t.token.color().alphaF(), 1.0f) << t.name;
            EXPECT_EQ(t.token.isAdaptive(), t.dark != t.light) << t.name;
        }
    }
    // The accessor must return the same object on each call, since the table above keeps
    // references to what it returned.
    EXPECT_EQ(&KelvoColor::textPrimary(), &KelvoColor::textPrimary());
    const QColor faded = KelvoColor::accentStrong().color(0.85);
    EXPECT_EQ(faded.rgb(), rgb(0x8B5CF6).rgb());
    // The tolerance leaves room for alpha held in whole steps: in 8 bits, 0.85 becomes 217 / 255,
    // about 0.851.
    EXPECT_NEAR(faded.alphaF(), 0.85, 0.01);
}

TEST(AppAppearance, SettingOverridesTheDesktopAndSignalsOnlyRealChanges)
{
    // A dark window with light text: the desktop is dark.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    // The palette is set before the appearance object exists, so that object starts out dark.
    QGuiApplication::setPalette(dark);

    AppAppearance appearance(withoutPortal());
    QSignalSpy changed(&appearance, &AppAppearance::appearanceChanged);
    EXPECT_EQ(appearance.appearance(), Appearance::Dark);

    appearance.setSetting(AppearanceSetting::Dark);
    // The setting moves from System to Dark, but the desktop was dark already, so what is shown
    // does not change and no signal is sent.
    EXPECT_EQ(changed.count(), 0);
    appearance.setSetting(AppearanceSetting::Light);
    ASSERT_EQ(changed.count(), 1);
    // takeFirst() also removes the entry, leaving the spy empty for the next step.
    EXPECT_EQ(changed.takeFirst().at(0).value<Appearance>(), Appearance::Light);
    EXPECT_EQ(KelvoColor::textPrimary().color(), rgb(0x17171A));

    // Back to following the desktop, which then turns light.
    appearance.setSetting(AppearanceSetting::System);
    EXPECT_EQ(appearance.appearance(), Appearance::Dark);
    EXPECT_EQ(KelvoColor::textPrimary().color(), rgb(0xF5F5F7));
    // Returning to System turned the appearance dark again; clearing drops any signal from that,
    // so the next count covers the palette change alone.
    changed.clear();
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    light.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
    QGuiApplication::setPalette(light);
    // No event loop runs between setting the palette and this check, so the change must arrive
    // within the setPalette() call.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(appearance.appearance(), Appearance::Light);
    EXPECT_EQ(KelvoColor::textPrimary().color(), rgb(0x17171A));
}

TEST(AppAppearance, AppliesTheStoredPreference)
{
    // Only the exact lower-case names are recognised: "Dark" and "sepia" both fall back to System.
    const std::pair<QString, AppearanceSetting> cases[] = {
        {"dark", AppearanceSetting::Dark},
        {"light", AppearanceSetting::Light},
        {"system", AppearanceSetting::System},
        {"Dark", AppearanceSetting::System},
        {"sepia", AppearanceSetting::System},
    };
    AppAppearance appearance(withoutPortal());
    const std::unique_ptr<QSettings> preferences = Preferences::open();
    for (const auto &[stored, expected] : cases) {
        preferences->setValue("appearance", stored);
        // Starting each row from Light keeps a Dark or System result of the row before from
        // passing as this row's.
        appearance.setSetting(AppearanceSetting::Light);
        appearance.applyStoredSetting(*preferences);
        EXPECT_EQ(appearance.setting(), expected) << stored.toStdString();
        // An unknown value is read as System but stays stored as it was.
        EXPECT_EQ(Preferences::open()->value("appearance").toString(), stored);
    }
    // With the key gone the setting is System, the same result as for an unknown value.
    preferences->remove("appearance");
    appearance.applyStoredSetting(*preferences);
    EXPECT_EQ(appearance.setting(), AppearanceSetting::System);

    // Stores and reads through two separate settings objects, so the value has to travel through
    // the preferences and not through a shared object.
    AppearanceSetting(AppearanceSetting::Dark).store(*Preferences::open());
    EXPECT_EQ(AppearanceSetting::stored(*Preferences::open()), AppearanceSetting::Dark);
}

TEST(AppAppearance, TheFirstUseCreatesTheApplicationsObject)
{
    // The first call creates the object and later calls return the same one. The tokens must
    // follow it as they follow the objects the other tests build on the stack.
    AppAppearance *first = AppAppearance::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AppAppearance::instance(), first);
    first->setSetting(AppearanceSetting::Dark);
    EXPECT_EQ(KelvoColor::surface().color(), rgb(0x1D1D20));
}

TEST(KelvoFont, TokensUseTheSystemFamiliesAtTheirSizes)
{
    struct Case { const char *name; const QFont &font; int size; QFont::Weight weight; };
    const Case cases[] = {
        {"display", KelvoFont::display(), 34, QFont::DemiBold},
        {"h1", KelvoFont::h1(), 26, QFont::DemiBold},
        {"h2", KelvoFont::h2(), 20, QFont::DemiBold},
        {"h3", KelvoFont::h3(), 15, QFont::DemiBold},
        {"body", KelvoFont::body(), 13, QFont::Normal},
        {"bodySmall", KelvoFont::bodySmall(), 12, QFont::Normal},
        {"caption", KelvoFont::caption(), 11, QFont::Normal},
        {"metadata", KelvoFont::metadata(), 11, QFont::Medium},
        {"mono", KelvoFont::mono(), 12, QFont::Normal},
    };
    for (const Case &c : cases) {
        // pixelSize() is -1 for a font sized in points, so this also requires the sizes to be set
        // in pixels.
        EXPECT_EQ(c.font.pixelSize(), c.size) << c.name;
        EXPECT_EQ(c.font.weight(), c.weight) << c.name;
        // The name becomes a std::string so that the text is compared and not the pointers; mono
        // alone must be fixed pitch.
        EXPECT_EQ(c.font.fixedPitch(), std::string(c.name) == "mono") << c.name;
    }
}
