#pragma once

#include "Prompts/AnthropicPromptEngine.h"
#include "Prompts/ClaudeAnswerError.h"
#include "Prompts/ClaudePrintRun.h"

#include <QFuture>

// Refines the local draft of a prompt like AnthropicPromptEngine, through one structured
// run of the `claude` tool on one of the user's accounts: billed to that account's
// subscription rather than an API key. It sends the same system prompt, user message and
// schema, and merges the answer the same way.
class ClaudeCodePromptEngine
{
public:
    using EngineError = ClaudeAnswerError;

    // `run` starts the tool (see claudeRunner()); it is called once per generation, on a
    // worker thread.
    ClaudeCodePromptEngine(ClaudeModel model, ClaudeRunFunction run, AnthropicPromptEngine::Clock clock = {});

    ClaudePrintRun::Invocation arguments(const PromptRequest &request, const PromptResult &draft) const;
    // The refined result. Fails with ClaudeAnswerError, or with the runner's own error
    // (the tool missing or not starting) unchanged.
    QFuture<PromptResult> generate(const PromptRequest &request, const PromptResult &draft) const;
    // The result from what the tool printed.
    PromptResult readOutput(const ClaudeCodeCLI::RunResult &run, const PromptResult &draft) const;

private:
    ClaudeModel m_model;
    ClaudeRunFunction m_run;
    AnthropicPromptEngine::Clock m_clock;
};
