/*
 * Checks the design system's alert: its colours in both appearances, the room it gives long texts
 * and buttons, how it is answered, and the language of its Cancel button. Tests that look at
 * pixels or geometry build an alert over the fixture's visible window, add its buttons, show it
 * and let it settle before they measure. The question test goes through KelvoAlert::ask instead,
 * which builds and shows the alert itself and reports a confirmation through a callback. Text
 * colour is judged by the range of lightness in a rendered label, so no test depends on where a
 * glyph falls.
 */
#include "DesignSystem/Components/KelvoAlert.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Tokens/ApplicationPalette.h"
#include "DesignSystem/Tokens/KelvoColor.h"

#include "Common/QtPrinters.h"
#include "Widgets/WidgetTesting.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace WidgetTesting;

namespace {

// The least and the greatest lightness of what the widget draws.
std::pair<int, int> lightness(QWidget *widget)
{
    // Rendering the label alone keeps the card and its neighbours out of the range.
    const QImage image = render(widget);
    // The bounds start crossed, so an image with nothing drawn returns {255, 0}. That fails both
    // the "greatest above 200" and the "least below 80" checks, and a blank label can't pass for a
    // readable one.
    int least = 255;
    int greatest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // A fully transparent pixel reads as black with lightness 0. Counting it would pull
            // the least value to 0 and make the dark text check pass whatever the text looks like.
            if (colour.alpha() == 0)
                continue;
            least = std::min(least, colour.lightness());
            greatest = std::max(greatest, colour.lightness());
        }
    }
    return {least, greatest};
}

} // namespace

// GoogleTest makes a new fixture for each test, so each one starts with its own 800 by 600 window.
class Alerts : public ComponentTest
{
protected:
    // Parent of the alerts. Those built on a test's stack are destroyed before this member, so the
    // window never deletes a child that lives on the stack.
    QWidget window;

    void SetUp() override
    {
        // The shared set-up comes first, so the window is created on screen with the appearance
        // already in place.
        ComponentTest::SetUp();
        window.setWindowTitle(QStringLiteral("Kelvo AI"));
        window.resize(800, 600);
        window.show();
    }
};

TEST_F(Alerts, FollowTheAppearanceWhateverTheDesktopThemeGivesDialogs)
{
    // A desktop theme hands dialogs, labels and buttons palettes of its own; these win over
    // the application's palette for the widgets Qt draws itself, so they stay light in Dark.
    const QPalette light = ApplicationPalette::forAppearance(Appearance::Light);
    // A palette set with a class name applies to widgets that inherit that class, so
    // QAbstractButton covers the alert's buttons too. These go in before the switch to Dark and
    // before the alert exists, the order in which a desktop theme would get there first.
    for (const char *className : {"QDialog", "QMessageBox", "QLabel", "QAbstractButton"})
        QApplication::setPalette(light, className);
    useAppearance(Appearance::Dark);
    KelvoAlert alert(QStringLiteral("Delete “Harbor memory 3”?"), QStringLiteral("The memory is removed."), &window);
    alert.addCancelButton();
    alert.addButton(QStringLiteral("Delete permanently"), KelvoAlert::Role::destructive);
    alert.show();
    // An assertion rather than an expectation: the pixels read below mean nothing while the alert
    // is still being laid out or drawn.
    ASSERT_TRUE(settle(&alert));

    // A point near the corner shows the card itself, clear of texts and buttons. rgb() leaves
    // alpha out of the comparison.
    EXPECT_EQ(pixel(&alert, QPoint(4, 4)).rgb(), KelvoColor::elevated().resolve(Appearance::Dark).rgb());
    EXPECT_GT(lightness(alert.titleLabel()).second, 200) << "light text on the dark card";
    const KelvoButton *cancel = alert.button(KelvoAlert::Role::cancel);
    // Eight pixels below the centre aims at the button's face under its text, so the colour read
    // is the fill and not a letter.
    EXPECT_EQ(pixel(alert.button(KelvoAlert::Role::cancel), cancel->buttonRect().center().toPoint() + QPoint(0, 8)).rgb(),
              KelvoColor::elevated().resolve(Appearance::Dark).rgb());

    // An open alert changes with the appearance.
    useAppearance(Appearance::Light);
    EXPECT_EQ(pixel(&alert, QPoint(4, 4)).rgb(), KelvoColor::elevated().resolve(Appearance::Light).rgb());
    EXPECT_LT(lightness(alert.titleLabel()).first, 80) << "dark text on the light card";
}

TEST_F(Alerts, ShowWholeTitlesMessagesAndButtonsAndNameTheirWindowInTheTitleBar)
{
    const QString title = QStringLiteral("Supprimer « Boutique en ligne — refonte complète du panier d’achat et de la caisse » de Kelvo AI ?");
    // Repeating a sentence that ends in a space leaves a trailing space on the message, one reason
    // both sides are simplified before they are compared below.
    KelvoAlert alert(title, QStringLiteral("Moves it to the Trash: you can put it back from there. ").repeated(4), &window);
    alert.addCancelButton();
    alert.addButton(QStringLiteral("Tout restaurer (comptes et tableaux de bord)"), KelvoAlert::Role::destructive);
    alert.addButton(QStringLiteral("Restaurer la mémoire seulement"), KelvoAlert::Role::destructive);
    alert.show();
    ASSERT_TRUE(settle(&alert));

    // The title bar of a window manager cuts a long title: it names the window instead.
    EXPECT_EQ(alert.windowTitle(), QStringLiteral("Kelvo AI"));
    EXPECT_EQ(alert.accessibleName(), title);
    EXPECT_GT(alert.titleLabel()->lines(alert.titleLabel()->width()).size(), 1) << "the title wraps";
    for (KelvoLabel *label : {alert.titleLabel(), alert.messageLabel()}) {
        // Joining the laid out lines must give back the full text. An elided or dropped word would
        // make the two differ, while the spaces lost at line breaks don't count.
        EXPECT_EQ(label->lines(label->width()).join(QLatin1Char(' ')).simplified(), label->text().simplified());
        // Complete lines are not enough: a label shorter than its wrapped text needs would still
        // cut off the last line when painted.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
    EXPECT_GT(alert.width(), KelvoAlert::leastWidth) << "three long buttons widen the window";
    for (KelvoButton *button : alert.buttons()) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        // The button's position is mapped into the alert's coordinates, because geometry() would
        // be relative to its direct parent, which need not be the alert.
        EXPECT_TRUE(alert.rect().contains(QRect(button->mapTo(&alert, QPoint(0, 0)), button->size()))) << button->text().toStdString();
    }
}

TEST_F(Alerts, AQuestionActsOnlyOnItsActionAndGoesWhenAnswered)
{
    struct Case
    {
        // Names the case in the failure trace.
        const char *answer;
        std::function<void(KelvoAlert &)> give;
        // How often the confirm callback must have run once the answer is given: 1 for the action,
        // 0 for the ways of backing out.
        int confirmations;
    };
    const Case cases[] = {
        {"the action", [](KelvoAlert &alert) { alert.button(KelvoAlert::Role::destructive)->click(); }, 1},
        {"Cancel", [](KelvoAlert &alert) { alert.button(KelvoAlert::Role::cancel)->click(); }, 0},
        {"Escape", [](KelvoAlert &alert) { QTest::keyClick(&alert, Qt::Key_Escape); }, 0},
        // Return and Space press the focused button: Cancel, never the action.
        {"Return", [](KelvoAlert &alert) { QTest::keyClick(alert.focusWidget(), Qt::Key_Return); }, 0},
        {"Space", [](KelvoAlert &alert) { QTest::keyClick(alert.focusWidget(), Qt::Key_Space); }, 0},
        {"Tab then Return",
         [](KelvoAlert &alert) {
             // The focused widget is asked for again after Tab, so Return goes to the button the
             // focus has moved to. Reusing the first one would press Cancel.
             QTest::keyClick(alert.focusWidget(), Qt::Key_Tab);
             QTest::keyClick(alert.focusWidget(), Qt::Key_Return);
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        int confirmations = 0;
        // The guarded pointer turns null when the alert is destroyed, which is how the end of the
        // loop can tell that it is gone without touching freed memory.
        QPointer<KelvoAlert> alert =
            KelvoAlert::ask({QStringLiteral("Delete “Atlas” from Kelvo AI?"), QStringLiteral("Files stay."),
                             QStringLiteral("Delete project memory")},
                            &window, [&confirmations] { ++confirmations; });
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
        // Cancel must hold the focus from the start, since the Return and Space cases rely on it
        // to confirm nothing.
        EXPECT_EQ(alert->focusWidget(), alert->button(KelvoAlert::Role::cancel));
        EXPECT_EQ(alert->button(KelvoAlert::Role::destructive)->kind(), KelvoButtonKind::Destructive);
        EXPECT_EQ(alert->button(KelvoAlert::Role::cancel)->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(confirmations, 0) << "nothing before the answer";

        c.give(*alert);
        // deleteLater() takes effect only when its event is delivered, and no event loop runs
        // here. Without this line the alert would still exist at the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(confirmations, c.confirmations);
        EXPECT_FALSE(alert) << "the alert is gone";
    }
}

TEST_F(Alerts, CancelSpeaksTheInterfaceLanguage)
{
    // The table is in place before the button is made, so the text can be looked up when
    // addCancelButton() runs.
    StringTable french({{QStringLiteral("Cancel"), QStringLiteral("Annuler")}});
    KelvoAlert alert(QStringLiteral("Supprimer ?"), QString(), &window);
    EXPECT_EQ(alert.addCancelButton()->text(), QStringLiteral("Annuler"));
    // This alert is not shown, so isVisible() would be false for any label in it. isHidden() is
    // true only if the label was hidden on purpose.
    EXPECT_TRUE(alert.messageLabel()->isHidden()) << "no empty line for a title alone";
}

// The fixture sets the appearance up before the alert is made, as the program does: an alert
// made first would have nothing to follow and stay light in the dark screenshot.
TEST_F(Alerts, Screenshot)
{
    KelvoAlert alert(QStringLiteral("Remove kelvo-memory-tools-for-everything?"),
                     QStringLiteral("Moves kelvo-memory-tools-for-everything to the Trash: you can put it back from there."),
                     &window);
    alert.addCancelButton();
    alert.addButton(QStringLiteral("Remove"), KelvoAlert::Role::destructive);
    alert.show();
    ASSERT_TRUE(settle(&alert));
    // The macro must expand to a string literal, because it is joined with "/alerts" at compile
    // time inside QStringLiteral.
    saveLightAndDark(&alert, QStringLiteral(KELVO_TEST_BINARY_DIR "/alerts"), QStringLiteral("alert"));
}
