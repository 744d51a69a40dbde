/*
 * Checks that failures keep their type and wording: a store error thrown on a worker thread is
 * caught by its own type, and errorText() turns a caught exception into the text to show.
 */
#include "Base/KelvoError.h"
#include "KelvoCore/KelvoStoreError.h"

#include <QFuture>
#include <QtConcurrent>

#include <stdexcept>

#include <gtest/gtest.h>

TEST(KelvoError, AStoreErrorCrossesAFutureAsItself)
{
    // Qt carries the exception to waitForFinished(). A type that does not support this would
    // arrive as QUnhandledException and miss the catch below.
    QFuture<void> future = QtConcurrent::run([] { throw KelvoStoreError::notFound(QStringLiteral("Project “shop”")); });
    try {
        future.waitForFinished();
        FAIL() << "the failure was lost";
    } catch (const KelvoStoreError &error) {
        EXPECT_EQ(error.kind(), KelvoStoreError::Kind::NotFound);
        EXPECT_EQ(error.description(), QStringLiteral("Project “shop” not found."));
    }
}

TEST(KelvoError, OneTextForEveryCaughtFailure)
{
    // A thrown value that is no standard exception, such as 42, and a null pointer both give empty
    // text.
    const struct {
        std::exception_ptr failure;
        QString shown;
    } cases[] = {
        {std::make_exception_ptr(KelvoError(QStringLiteral("Claude Desktop isn't installed."))),
         QStringLiteral("Claude Desktop isn't installed.")},
        {std::make_exception_ptr(KelvoStoreError::sqlite(QStringLiteral("disk I/O error"))),
         QStringLiteral("Memory database error: disk I/O error")},
        {std::make_exception_ptr(std::runtime_error("plain failure")), QStringLiteral("plain failure")},
        {std::make_exception_ptr(42), QString()},
        {std::exception_ptr(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorText(c.failure), c.shown);
}
