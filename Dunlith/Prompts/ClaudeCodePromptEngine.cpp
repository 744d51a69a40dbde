/*
 * Refines a draft through the `claude` tool: generate() builds the invocation and hands the
 * blocking run to a worker thread, where readOutput() checks the answer and merges it. The prompts
 * and the merge are AnthropicPromptEngine's static functions, so a change there changes this
 * engine too.
 */
#include "Prompts/ClaudeCodePromptEngine.h"

#include "Prompts/ClaudeAnswer.h"

#include <QtConcurrent>

ClaudeCodePromptEngine::ClaudeCodePromptEngine(ClaudeModel model, ClaudeRunFunction run,
                                               AnthropicPromptEngine::Clock clock)
    : m_model(model)
    , m_run(std::move(run))
    , m_clock(clock ? std::move(clock) : AnthropicPromptEngine::Clock(&QDateTime::currentDateTimeUtc))
{
}

ClaudePrintRun::Invocation ClaudeCodePromptEngine::arguments(const PromptRequest &request,
                                                             const PromptResult &draft) const
{
    return ClaudePrintRun {
        .prompt = AnthropicPromptEngine::userMessage(request, draft, m_clock()),
        .schema = PromptFields::schema(),
        .systemPrompt = AnthropicPromptEngine::system(),
        .model = m_model,
        .tools = ClaudePrintRun::Tools::none,
        .readableFolders = {},
    }
        .invocation();
}

QFuture<PromptResult> ClaudeCodePromptEngine::generate(const PromptRequest &request, const PromptResult &draft) const
{
    // Built before the worker starts, so the clock is read on the calling thread and gives the
    // time of the request.
    const ClaudePrintRun::Invocation invocation = arguments(request, draft);
    // Captures a copy of the engine, so the run may outlive the object generate() was called on.
    return QtConcurrent::run([engine = *this, invocation, draft] {
        return engine.readOutput(engine.m_run(invocation.arguments, invocation.standardInput), draft);
    });
}

PromptResult ClaudeCodePromptEngine::readOutput(const ClaudeCodeCLI::RunResult &run, const PromptResult &draft) const
{
    QString problem;
    const std::optional<PromptFields> fields = PromptFields::fromJson(ClaudeAnswer::structuredOutput(run), &problem);
    if (!fields)
        throw ClaudeAnswerError(ClaudeAnswerError::Kind::unreadable, problem);
    return AnthropicPromptEngine::apply(*fields, draft, title(m_model) + QStringLiteral(" \u00b7 Claude Code"));
}
