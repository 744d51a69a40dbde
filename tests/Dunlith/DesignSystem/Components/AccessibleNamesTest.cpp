// What assistive technology announces for the controls of a window, as the tests of every
// page read it.
#include "DesignSystem/Components/IconButton.h"
#include "DesignSystem/Components/KelvoButton.h"
#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/KelvoSelect.h"
#include "DesignSystem/Components/SearchField.h"
#include "DesignSystem/Components/TextArea.h"
#include "DesignSystem/Components/TextInput.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"

#include "Widgets/WidgetTesting.h"

#include <gmock/gmock.h>

#include <QAccessible>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

// A field shown under its label is named by that label and keeps its placeholder as its hint;
// a field that is not (named by its placeholder) is reported, and one without a label of its
// own (a search field, a field beside its button) is left to its placeholder.
TEST_F(AccessibleNames, AFieldUnderALabelIsNamedByIt)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    const auto form = [layout](const QString &label, QWidget *field) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->addWidget(new KelvoLabel(label, KelvoFont::metadata(), KelvoColor::textSecondary()));
        column->addWidget(field);
        layout->addWidget(box);
        return box;
    };
    auto *name = new TextInput(QStringLiteral("Website Redesign, Mobile App…"));
    auto *description = new TextArea(QStringLiteral("What the project is."));
    form(QStringLiteral("Name"), name);
    QWidget *described = form(QStringLiteral("Description"), description);
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->addWidget(new TextInput(QStringLiteral("Add a task…")));
    rowLayout->addWidget(new KelvoButton(QStringLiteral("Add"), KelvoButtonKind::Secondary, KelvoControlSize::Regular));
    form(QStringLiteral("Tasks"), row);
    form(QStringLiteral("Projects"), new SearchField(QStringLiteral("Search projects")));
    window.show();

    const QStringList found = fieldsNotNamedByTheirLabel(&window);
    ASSERT_EQ(found.size(), 2) << found.join(u'\n').toStdString();
    EXPECT_THAT(found.at(0).toStdString(), HasSubstr("HintedLineEdit named “Website Redesign, Mobile App…” under the label “Name”"));
    EXPECT_THAT(found.at(1).toStdString(), HasSubstr("LongTextEdit named “What the project is.” under the label “Description”"));

    name->setLabel(QStringLiteral("Name"));
    KelvoFieldChrome::labelFieldsIn(described, QStringLiteral("Description"));
    EXPECT_THAT(fieldsNotNamedByTheirLabel(&window), testing::IsEmpty());
    for (QWidget *editor : {static_cast<QWidget *>(name->editor()), static_cast<QWidget *>(description->editor())}) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(editor);
        ASSERT_TRUE(accessible);
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty()) << "the placeholder is still heard";
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(description->editor())->text(QAccessible::Description),
              QStringLiteral("What the project is."));
}
