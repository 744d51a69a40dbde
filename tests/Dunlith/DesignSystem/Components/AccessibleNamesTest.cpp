// What assistive technology announces for the controls of a window, as the tests of every
// page read it.
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace WidgetTesting;
using testing::ElementsAre;
using testing::HasSubstr;

class AccessibleNames : public ComponentTest
{
};

// A control named in words passes; one named by nothing, by its icon's symbol name or by a
// sign alone is reported; what is hidden or only read (a label) is not a control to name.
TEST_F(AccessibleNames, AControlWithoutWordsIsReported)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new KelvoButton(QStringLiteral("Save"), KelvoButtonKind::Primary, KelvoControlSize::Regular));
    layout->addWidget(new IconButton(u"xmark"_symbol, QStringLiteral("Close details")));
    layout->addWidget(new SearchField(QStringLiteral("Search projects")));
    layout->addWidget(new QLabel(QStringLiteral("trash")));
    layout->addWidget(new IconButton(u"trash"_symbol, QString()));
    layout->addWidget(new IconButton(u"trash"_symbol, QStringLiteral("trash")));
    auto *more = new QToolButton;
    more->setText(QStringLiteral("⋯"));
    layout->addWidget(more);
    // Named by its label; a plain combo box on Linux says only what is chosen.
    layout->addWidget(new KelvoSelect(QStringLiteral("Kind"), {{1, QStringLiteral("Task")}}));
    auto *unlabelled = new QComboBox;
    unlabelled->addItem(QStringLiteral("Task"));
    unlabelled->setAccessibleName(QStringLiteral("Kind"));
    layout->addWidget(unlabelled);
    auto *hidden = new IconButton(u"plus"_symbol, QString());
    layout->addWidget(hidden);
    hidden->hide();
    window.show();

    const QStringList found = controlsWithoutWords(&window);
    ASSERT_EQ(found.size(), 4) << found.join(u'\n').toStdString();
    EXPECT_THAT(found.at(0).toStdString(), HasSubstr("Button “”: IconButton"));
    EXPECT_THAT(found.at(1).toStdString(), HasSubstr("Button “trash”: IconButton"));
    EXPECT_THAT(found.at(2).toStdString(), HasSubstr("Button “⋯”: QToolButton"));
    EXPECT_THAT(found.at(3).toStdString(), HasSubstr("ComboBox “Task”: QComboBox"));
}
