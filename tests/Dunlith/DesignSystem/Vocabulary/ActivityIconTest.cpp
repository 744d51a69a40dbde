// The symbol of each activity kind.
#include "DesignSystem/Vocabulary/ActivityIcon.h"
#include "Shell/Model/AppDestination.h"
#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

// Kinds are compared exactly, so a capital or a trailing space is enough to miss. The prefix
// includes its underscore: "task_" alone gets the check mark, "task" does not.
TEST(ActivityIcon, NamedKindsTaskPrefixAndTheMemoryPageSymbolForTheRest)
{
    // Asked of the destination instead of written out, so the test still holds if the page gets
    // another symbol.
    const QString memory = systemImage(AppDestination::memory);
    const struct
    {
        const char *kind;
        QString symbol;
    } cases[] = {
        {"session", "bubble.left.and.text.bubble.right"},
        {"context_served", "arrow.up.doc"},
        {"project_created", "folder.badge.plus"},
        {"task_done", "checkmark.circle"},
        {"task_in_progress", "checkmark.circle"},
        {"task_", "checkmark.circle"},
        {"task", memory},
        {"Session", memory},
        {"session ", memory},
        {"memory_added", memory},
        {"prompt_saved", memory},
        {"", memory},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(activityIcon(QString::fromUtf8(c.kind)), c.symbol);
    }
}
