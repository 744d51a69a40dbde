// The token figure of a context-served message.
#include "KelvoCore/ContextEstimate.h"
#include "Common/QtPrinters.h"

#include <gtest/gtest.h>

// The figure is taken from the last group made of "(~", ASCII digits and " tokens" with nothing
// else between them. A last group without digits is passed over, so "(~12 tokens, estimate) and
// then (~ tokens" gives 12. A last group whose number is too large gives no figure at all, even
// when a good one such as "(~5 tokens" stands before it.
TEST(ContextEstimate, TakesTheLastFigureInParenthesesBeforeTokens)
{
    const struct
    {
        const char *message;
        // Empty where the message must give no figure, which is not the same as a figure of 0.
        std::optional<qint64> figure;
    } cases[] = {
        {"Context sent to Claude Code (~1250 tokens, estimate)", 1250},
        {"Context copied to the clipboard (~42 tokens, estimate)", 42},
        {"Context sent to x (~999999 tokens (~1250 tokens, estimate)", 1250},
        {"Context sent to x (~999999 tokens) (~0 tokens, estimate)", 0},
        {"Context sent to x ~999999 tokens (~7 tokens, estimate)", 7},
        {"Context sent to x (~12 tokens, estimate) and then (~ tokens", 12},
        {"(~5 tokens", 5},
        {"Context sent to Claude (~1,250 tokens, estimate)", std::nullopt},
        {"Context sent to Claude (~1250 token, estimate)", std::nullopt},
        {"Context sent to Claude ~1250 tokens", std::nullopt},
        {"Context sent to Claude (~ 1250 tokens)", std::nullopt},
        {"Context sent to Claude (~١٢ tokens)", std::nullopt},
        {"Context sent to Claude (~9223372036854775807 tokens, estimate)", 9223372036854775807LL},
        {"Context sent to Claude (~9223372036854775808 tokens, estimate)", std::nullopt},
        {"Context sent to x (~5 tokens (~99999999999999999999 tokens, estimate)", std::nullopt},
        {"", std::nullopt},
        {"(~", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(contextTokenEstimate(QString::fromUtf8(c.message)), c.figure);
    }
}
