// Draws every component in each of its states, light and dark, into PNG files under
// gallery/ in the build folder, and fails when one of them draws nothing.
#include "DesignSystem/Components/Badge.h"
#include "DesignSystem/Components/BentoWidget.h"
#include "DesignSystem/Components/Breadcrumb.h"
#include "DesignSystem/Components/EmptyState.h"
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoCheckbox.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSegmented.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/KelvoSurface.h"
#include "DesignSystem/Components/KelvoTabs.h"
#include "DesignSystem/Components/KelvoToggle.h"
#include "DesignSystem/Components/LoadingState.h"
#include "DesignSystem/Components/ProgressIndicator.h"
#include "Pages/Memory/ReliabilityBadge.h"
#include "Pages/Memory/ReliabilityBar.h"
#include "DesignSystem/Components/SearchField.h"
#include "Pages/Memory/SessionSummary.h"
#include "DesignSystem/Components/StatusIndicator.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Components/Toast.h"

#include "Widgets/WidgetTesting.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

using namespace WidgetTesting;

namespace {

// One picture to be drawn. The frame owns the component through its layout, so the raw pointer is
// valid just as long as the frame lives.
struct Entry
{
    // Also the PNG's file name, so it must be unique within a gallery: a second entry of the same
    // name would overwrite the first one's picture.
    QString name;
    QWidget *component;
    std::unique_ptr<QWidget> frame;
    // May be empty, which leaves the component as it was built.
    std::function<void(QWidget *)> state;
};

// Collects components, then draws them. The order is add for all of them, applyStates once, then
// write; the frames stay open until the gallery is destroyed.
class Gallery
{
public:
    // Shows the component in a frame of its own, width given or its size hint's.
    QWidget *add(const QString &name, QWidget *component, int width = 0,
                 std::function<void(QWidget *)> state = {})
    {
        auto frame = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(frame.get());
        // These margins are the 32 added to the width below, and leave room around the component
        // for what it draws outside its own bounds, such as a shadow.
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(component);
        // The width is the component's, not the frame's: 240 gives a frame of 272. With 0 the
        // frame is not resized, and showing it takes the size from its layout's hint.
        if (width > 0) {
            const int frameWidth = width + 32;
            // Wrapped text grows taller as it gets narrower, so the height is asked for at this
            // very width. The size hint's height may belong to another width.
            frame->resize(frameWidth, frame->hasHeightForWidth() ? frame->heightForWidth(frameWidth)
                                                                 : frame->sizeHint().height());
        }
        frame->show();
        // The frame is moved in last, since the lines above still use it. Later growth of the
        // vector moves the pointer but not the widget, so the component stays where it is.
        m_entries.push_back({name, component, std::move(frame), std::move(state)});
        return component;
    }

    // Puts each component into its state once every frame is shown (showing a frame moves
    // the keyboard focus), then lets the looks finish easing in.
    void applyStates()
    {
        // Asking an empty vector for its last element is undefined, so a gallery without entries
        // skips the wait. The last frame shown is the one expected to end up active.
        if (!m_entries.empty()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_entries.back().frame.get()));
        }
        // States are applied to all entries before the first wait, so their transitions can run
        // side by side rather than one after another.
        for (const Entry &entry : m_entries) {
            // Calling an empty std::function throws, and entries at rest have one.
            if (entry.state)
                entry.state(entry.component);
        }
        for (const Entry &entry : m_entries)
            EXPECT_TRUE(WidgetTesting::settle(entry.frame.get())) << entry.name.toStdString();
    }

    // Renders each frame twice: on a transparent ground to test that the component draws
    // something, then on the theme's background for the file. A failed check is reported and the
    // remaining entries are still written.
    void write(const QString &folder)
    {
        // Creates missing parent folders too and succeeds when the folder exists. Without it the
        // saves below would fail.
        QDir().mkpath(folder);
        for (const Entry &entry : m_entries) {
            SCOPED_TRACE(entry.name.toStdString());
            // The frame draws nothing of its own, so what is drawn is the component's (graphics
            // effects such as the toast's shadow and a disabled field's dimming included).
            QImage drawn(entry.frame->size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, which would otherwise be counted as drawing.
            drawn.fill(Qt::transparent);
            entry.frame->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            // The component is a direct child of the frame, so its geometry is already in the
            // image's coordinates. Cropping to it leaves the margins out of the count, and at
            // least 11 inked pixels are needed to pass.
            EXPECT_GT(inkedPixels(drawn.copy(entry.component->geometry())), 10)
                << entry.name.toStdString() << " draws nothing";

            QImage image(entry.frame->size(), QImage::Format_ARGB32_Premultiplied);
            // The colour is read at this moment, so the appearance must still be the one the
            // components were built under.
            image.fill(KelvoColor::background().color());
            entry.frame->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            // For example gallery/light/button-primary-rest.png. The suffix also tells QImage
            // which format to write.
            const QString path = folder + QLatin1Char('/') + entry.name + QStringLiteral(".png");
            EXPECT_TRUE(image.save(path)) << path.toStdString();
        }
    }

private:
    std::vector<Entry> m_entries;
};

// Sends no release, so the widget is still held down when it is drawn.
void press(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Hands the widget a focus event directly instead of calling setFocus. An application has one
// focus widget at a time, but several entries have to look focused in the same gallery. The reason
// given is that of the Tab key, for widgets that mark keyboard focus differently from a click.
void focus(QWidget *widget)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

void hoverCentre(QWidget *widget)
{
    hover(widget, widget->rect().center());
}

// Qt disables the children along with the widget, so a composite field needs no more than this.
void disable(QWidget *widget)
{
    widget->setEnabled(false);
}

// Crosses the four kinds with the five states for 20 pictures, named like button-ghost-pressed,
// then adds sizes, symbols and icon buttons one by one.
void buildButtons(Gallery &gallery)
{
    const std::pair<KelvoButtonKind, const char *> kinds[] = {{KelvoButtonKind::Primary, "primary"},
                                                              {KelvoButtonKind::Secondary, "secondary"},
                                                              {KelvoButtonKind::Ghost, "ghost"},
                                                              {KelvoButtonKind::Destructive, "destructive"}};
    // The empty function for "rest" is skipped by applyStates. The other names must match what
    // their function does, as they end up in the file name.
    const std::pair<const char *, std::function<void(QWidget *)>> states[] = {
        {"rest", {}}, {"hovered", hoverCentre}, {"pressed", press}, {"focused", focus}, {"disabled", disable}};
    for (const auto &[kind, kindName] : kinds) {
        for (const auto &[stateName, state] : states)
            gallery.add(QStringLiteral("button-%1-%2").arg(QLatin1String(kindName), QLatin1String(stateName)),
                        new KelvoButton(QStringLiteral("Save changes"), kind), 0, state);
    }
    gallery.add(QStringLiteral("button-small"),
                new KelvoButton(QStringLiteral("Small"), KelvoButtonKind::Secondary, KelvoControlSize::Small));
    gallery.add(QStringLiteral("button-large"),
                new KelvoButton(QStringLiteral("Large"), KelvoButtonKind::Primary, KelvoControlSize::Large));
    auto *withSymbol = new KelvoButton(QStringLiteral("New Project"), KelvoButtonKind::Primary);
    withSymbol->setSymbol(u"plus"_symbol);
    gallery.add(QStringLiteral("button-with-symbol"), withSymbol);
    auto *wide = new KelvoButton(QStringLiteral("Continue"), KelvoButtonKind::Primary);
    // Has to go with the explicit 320 below: at its own size hint the button would have no spare
    // width to fill.
    wide->setFullWidth(true);
    gallery.add(QStringLiteral("button-full-width"), wide, 320);

    gallery.add(QStringLiteral("icon-button-rest"), new IconButton(u"arrow.clockwise"_symbol, QStringLiteral("Refresh")));
    gallery.add(QStringLiteral("icon-button-hovered"),
                new IconButton(u"arrow.clockwise"_symbol, QStringLiteral("Refresh")), 0, hoverCentre);
    gallery.add(QStringLiteral("icon-button-active"),
                new IconButton(u"sidebar.left"_symbol, QStringLiteral("Sidebar"), {.active = true}));
    // Covers two things in one picture, the small size and the disabled look.
    gallery.add(QStringLiteral("icon-button-small-disabled"),
                new IconButton(u"xmark"_symbol, QStringLiteral("Dismiss"), {.size = KelvoControlSize::Small}), 0,
                disable);
    gallery.add(QStringLiteral("icon-button-large"),
                new IconButton(u"gearshape"_symbol, QStringLiteral("Settings"), {.size = KelvoControlSize::Large}));
}

// Adds the fields and choice controls. Content such as text or a selection is set before add,
// because it can change the size hint the frame is measured from; focus and disabling are left to
// applyStates.
void buildInputs(Gallery &gallery)
{
    gallery.add(QStringLiteral("text-input-placeholder"), new TextInput(QStringLiteral("Project name")), 240);
    auto *filled = new TextInput(QStringLiteral("Project name"));
    filled->setText(QStringLiteral("Kelvo AI"));
    gallery.add(QStringLiteral("text-input-text"), filled, 240);
    // The event goes to the inner editor, as that is the part of the field that takes the
    // keyboard. The cast holds because applyStates passes back the same component that was added
    // here.
    gallery.add(QStringLiteral("text-input-focused"), new TextInput(QStringLiteral("Project name")), 240,
                [](QWidget *w) { focus(static_cast<TextInput *>(w)->editor()); });
    auto *invalid = new TextInput(QStringLiteral("Project name"));
    invalid->setInvalid(true);
    invalid->setText(QStringLiteral("???"));
    gallery.add(QStringLiteral("text-input-invalid"), invalid, 240);
    auto *disabled = new TextInput(QStringLiteral("Project name"));
    disabled->setText(QStringLiteral("Read only"));
    gallery.add(QStringLiteral("text-input-disabled"), disabled, 240, disable);

    gallery.add(QStringLiteral("search-field-hint"), new SearchField(QStringLiteral("Search"), QStringLiteral("Ctrl K")), 260);
    auto *searching = new SearchField(QStringLiteral("Search"), QStringLiteral("Ctrl K"));
    searching->setText(QStringLiteral("graph"));
    gallery.add(QStringLiteral("search-field-text"), searching, 260);

    gallery.add(QStringLiteral("text-area-placeholder"), new TextArea(QStringLiteral("Describe the change"), 90), 280);
    auto *written = new TextArea(QStringLiteral("Describe the change"), 90);
    written->setText(QStringLiteral("First line\nSecond line"));
    gallery.add(QStringLiteral("text-area-text"), written, 280);

    auto *select = new KelvoSelect(QStringLiteral("Model"), {{1, QStringLiteral("Opus")}, {2, QStringLiteral("Sonnet")}});
    // Selects by the option's id, not its position: 2 is "Sonnet", the second of the two.
    select->setSelection(2);
    gallery.add(QStringLiteral("select"), select);

    // The ids need not be consecutive. Selecting 7 below marks "Week", the second option.
    const KelvoOptions ranges {{1, QStringLiteral("Day")}, {7, QStringLiteral("Week")}, {30, QStringLiteral("Month")}};
    auto *segmented = new KelvoSegmented(ranges);
    segmented->setSelection(7);
    gallery.add(QStringLiteral("segmented-selected"), segmented);
    // Built from the same options but given no selection, to show the control with no segment
    // chosen.
    gallery.add(QStringLiteral("segmented-none"), new KelvoSegmented(ranges));

    gallery.add(QStringLiteral("checkbox-off"), new KelvoCheckbox(QStringLiteral("Include archived")));
    gallery.add(QStringLiteral("checkbox-on"),
                new KelvoCheckbox(QStringLiteral("Include archived"), {.checked = true}));
    gallery.add(QStringLiteral("toggle-off"), new KelvoToggle(QStringLiteral("Launch at login")), 240);
    gallery.add(QStringLiteral("toggle-on"), new KelvoToggle(QStringLiteral("Launch at login"), {.on = true}), 240);
}

// Adds surfaces, messages, progress, navigation and placeholders. Optional parts are drawn both
// present and absent, since leaving one out changes the layout around it.
void buildFeedback(Gallery &gallery)
{
    auto *cardText = new KelvoLabel(QStringLiteral("An ordinary card"), KelvoFont::body(), KelvoColor::textPrimary());
    gallery.add(QStringLiteral("surface-card"), kelvoSurface(cardText, 14, KelvoColor::surface(), 16), 240);

    const std::pair<KelvoTone, const char *> tones[] = {{KelvoTone::neutral, "neutral"}, {KelvoTone::accent, "accent"},
                                                        {KelvoTone::success, "success"}, {KelvoTone::warning, "warning"},
                                                        {KelvoTone::error, "error"},     {KelvoTone::info, "info"}};
    // Six tones with four components each make 24 pictures. The texts stay the same, so that
    // pictures of one component differ by tone alone.
    for (const auto &[tone, toneName] : tones) {
        const QString suffix = QLatin1String(toneName);
        gallery.add(QStringLiteral("badge-") + suffix, new Badge(QStringLiteral("Limit reached"), tone));
        gallery.add(QStringLiteral("status-") + suffix, new StatusIndicator(QStringLiteral("Running"), tone));
        gallery.add(QStringLiteral("status-live-") + suffix,
                    new StatusIndicator(QStringLiteral("Running"), tone, {.live = true}));
        gallery.add(QStringLiteral("toast-") + suffix,
                    new Toast(QStringLiteral("Context copied"), QStringLiteral("12 memories, ~4,000 tokens."), tone,
                              [] {}),
                    320);
    }
    gallery.add(QStringLiteral("badge-with-symbol"), new Badge(QStringLiteral("Limit reached"), KelvoTone::warning,
                                                               u"hourglass"_symbol));
    // No message and no callback, the smallest toast there is here.
    gallery.add(QStringLiteral("toast-title-only"), new Toast(QStringLiteral("Saved"), std::nullopt, KelvoTone::success), 320);
    // Far too long for one line at 320, so it depends on add asking for the height at that width.
    gallery.add(QStringLiteral("toast-long-message"),
                new Toast(QStringLiteral("Last action failed"),
                          QStringLiteral("The account could not be started because its data folder is in use by "
                                         "another instance that is still shutting down."),
                          KelvoTone::error, [] {}),
                320);

    // Progress is a fraction of 1, and this one falls between whole percents: 0.456 is 45.6 %.
    gallery.add(QStringLiteral("progress-label-value"), new ProgressIndicator(0.456, QStringLiteral("Indexing")), 240);
    gallery.add(QStringLiteral("progress-zero"), new ProgressIndicator(0.0, QStringLiteral("Starting")), 240);
    // No value at all means that the progress is unknown, which is different from the 0.0 above.
    gallery.add(QStringLiteral("progress-indeterminate"), new ProgressIndicator(std::nullopt, QStringLiteral("Loading")), 240);
    gallery.add(QStringLiteral("progress-bare"), new ProgressIndicator(0.8), 240);

    auto *tabs = new KelvoTabs({{0, QStringLiteral("Overview")}, {1, QStringLiteral("Memories")}, {2, QStringLiteral("Sessions")}});
    tabs->setSelection(1);
    gallery.add(QStringLiteral("tabs"), tabs, 360);
    gallery.add(QStringLiteral("breadcrumb"),
                new Breadcrumb({QStringLiteral("Projects"), QStringLiteral("Kelvo AI"), QStringLiteral("Memories")}));
    // A single crumb is the edge case: there is no parent before it and nothing to separate.
    gallery.add(QStringLiteral("breadcrumb-single"), new Breadcrumb({QStringLiteral("Settings")}));
    gallery.add(QStringLiteral("empty-state"),
                new EmptyState(u"folder"_symbol, QStringLiteral("No projects yet"),
                               QStringLiteral("Projects group the memories of one code base. Add a folder to start."),
                               QStringLiteral("New Project"), [] {}),
                420);
    // Without a button title and callback, the view has to close up around the missing button.
    gallery.add(QStringLiteral("empty-state-no-action"),
                new EmptyState(u"magnifyingglass"_symbol, QStringLiteral("No results"),
                               QStringLiteral("Try another search.")),
                420);
    gallery.add(QStringLiteral("loading-state"), new LoadingState(QStringLiteral("Loading sessions…")), 320);

    auto *bento = new BentoWidget(QStringLiteral("Recent Activity"), u"clock.arrow.circlepath"_symbol);
    auto *bentoBody = new KelvoLabel(QStringLiteral("Three sessions today"), KelvoFont::body(), KelvoColor::textPrimary());
    bento->setContent(bentoBody);
    // Content and accessory are both filled in, so the picture shows header, symbol, corner button
    // and body together.
    bento->setAccessory(new IconButton(u"ellipsis"_symbol, QStringLiteral("More"), {.size = KelvoControlSize::Small}));
    bento->setMinimumHeight(140);
    gallery.add(QStringLiteral("bento-widget"), bento, 300);
}

// Adds the views of the Memory page, fed with fixed sample data so that they need no store behind
// them.
void buildMemoryViews(Gallery &gallery)
{
    // The counts add up to 24, so the shares are 1/2, 7/24, 1/8 and 1/12, each wide enough to be
    // told apart at 300.
    gallery.add(QStringLiteral("reliability-bar"),
                new ReliabilityBar({{Reliability::Verified, 12},
                                    {Reliability::Inferred, 7},
                                    {Reliability::NeedsReview, 3},
                                    {Reliability::Outdated, 2}}),
                300);
    // One in a thousand of a bar 300 wide is 0.3 of a pixel, so this picture shows what becomes of
    // a share too small to draw to scale.
    gallery.add(QStringLiteral("reliability-bar-tiny-share"),
                new ReliabilityBar({{Reliability::Verified, 1}, {Reliability::Inferred, 999}}), 300);
    // Takes the grades from the bar itself, so a grade added to its order gets a badge picture
    // without a change here.
    for (Reliability grade : ReliabilityBar::segmentOrder())
        gallery.add(QStringLiteral("reliability-badge-") + toRaw(grade), new ReliabilityBadge(grade));

    KelvoSession session;
    session.client = QStringLiteral("Claude Code");
    // A fixed date and time rather than the current one, so the picture does not change from run
    // to run.
    session.startedAt = QDateTime(QDate(2026, 12, 16), QTime(14, 5));
    session.summary = QStringLiteral("Moved the usage cache to a per-file index and wrote its migration.");
    // Long paths, to show how the summary copes with them at a width of 320.
    session.filesChanged = {QStringLiteral("Dunlith/Pages/Activity/UsageLog/UsageIndex.cpp"),
                            QStringLiteral("Dunlith/Pages/Activity/UsageLog/UsageHub.cpp"),
                            QStringLiteral("tests/Dunlith/Pages/Activity/UsageIndexTest.cpp")};
    session.decisions = {QStringLiteral("Keep the v2 cache format"), QStringLiteral("Parse in parallel")};
    gallery.add(QStringLiteral("session-summary"), new SessionSummary(session), 320);
}

// Runs the whole sequence for one appearance. The gallery is local, so its frames are gone before
// the next appearance is drawn.
void drawGallery(Appearance appearance, const QString &name)
{
    // Comes before any component is built, so that colours read during construction belong to this
    // appearance too.
    useAppearance(appearance);
    Gallery gallery;
    buildButtons(gallery);
    buildInputs(gallery);
    buildFeedback(gallery);
    buildMemoryViews(gallery);
    // After all the builders, since a frame shown later would take the focus from one already in
    // its state.
    gallery.applyStates();
    // The macro has to be a string literal, as it is joined to the next one at compile time. The
    // name gives each appearance its own folder, which keeps equal entry names apart.
    gallery.write(QStringLiteral(KELVO_TEST_BINARY_DIR "/gallery/") + name);
}

} // namespace

// Separate tests for the two appearances, so that a component that vanishes in just one of them is
// reported under that one.
TEST(Gallery, Light)
{
    drawGallery(Appearance::Light, QStringLiteral("light"));
}

TEST(Gallery, Dark)
{
    drawGallery(Appearance::Dark, QStringLiteral("dark"));
}
