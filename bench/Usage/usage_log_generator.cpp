// Writes a Claude Code configuration folder full of realistic session logs for
// usage_index_bench: <folder>/projects/<project>/<session>.jsonl with user turns, large tool
// results, responses split over several lines with the same ids (partial output counts
// first), subagent logs under <session>/subagents/, resumed sessions that repeat earlier
// responses, and "<synthetic>" lines. Deterministic for a given seed.
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// main() keeps sessions at 1 or more and megabytes at 0.01 or more; run() divides by both the
// session count and a mean derived from the megabytes.
struct Options
{
    QString folder;
    int sessions = 2500;
    double megabytes = 1024;
    unsigned seed = 1;
};

const char *const models[] = {"claude-sonnet-4-5-20250929", "claude-opus-4-1-20250805",
                              "claude-haiku-4-5-20251001"};
const char *const words[] = {"the", "function", "returns", "value", "test", "build", "error",
                             "file", "update", "config", "parser", "index", "cache", "session",
                             "refactor", "module", "import", "class", "struct", "loop", "list",
                             "check", "path", "folder", "token", "model", "async", "await"};

// Builds each log in memory as JSON lines, then writes it in one go. Every choice draws from
// m_random and every time from m_clock, so adding or removing one draw changes what comes after
// it.
class Generator
{
public:
    explicit Generator(const Options &options) : m_options(options), m_random(options.seed) {}

    void run();
    long long bytesWritten() const { return m_bytes; }
    int filesWritten() const { return m_files; }

private:
    // A session's identity, and the part of its log that a later session of the same project may
    // repeat.
    struct Session
    {
        std::string id;
        std::string cwd;
        std::string folder;
        // Each entry is a whole round of run()'s inner loop, a prompt with its responses and tool
        // results, so it holds several JSON lines.
        std::vector<std::string> lines;
    };

    std::string uuid();
    std::string text(size_t length);
    std::string timestamp();
    std::string common(const Session &s, const char *type, bool sidechain);
    void userPrompt(Session &s, std::string &out, bool sidechain);
    void toolResult(Session &s, std::string &out, const std::string &toolId, bool sidechain);
    void response(Session &s, std::string &out, bool sidechain, const std::string &model);
    void subagent(Session &s, const std::string &model);
    void writeFile(const std::string &path, const std::string &bytes);
    // Uniform from 0 to n - 1. `n` must be at least 1, because 0 would wrap round to the largest
    // size_t.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    Options m_options;
    std::mt19937_64 m_random;
    long long m_clock = 1746090000; // 2025-05-01, seconds since 1970
    int m_millis = 0;
    long long m_bytes = 0;
    int m_files = 0;
    // Counts over the whole run rather than per session, so no two agent files share a number.
    int m_subagents = 0;
};

// Random hex digits with dashes at positions 8, 13, 18 and 23. Callers that cut a prefix from it
// get the dashes too.
std::string Generator::uuid()
{
    static const char hex[] = "0123456789abcdef";
    std::string out(36, '-');
    for (size_t i = 0; i < out.size(); ++i) {
        if (i != 8 && i != 13 && i != 18 && i != 23)
            out[i] = hex[pick(16)];
    }
    return out;
}

// The result goes straight into a JSON string, so a line break is written as a backslash and an n,
// and no word holds a character that needs escaping. It stops after the word that reaches
// `length`: asking for 80 gives 80 to 89 bytes.
std::string Generator::text(size_t length)
{
    std::string out;
    out.reserve(length + 16);
    while (out.size() < length) {
        out += words[pick(std::size(words))];
        out += chance(0.05) ? "\\n" : " ";
    }
    return out;
}

// Moves the clock on by 0.2 to 9.199 seconds at each call, so times never run backwards within a
// run. With m_millis at 900 and a step of 4300, the sum 5200 adds 5 seconds and leaves 200. The
// time is broken down in UTC, as the closing Z says.
std::string Generator::timestamp()
{
    m_millis += 200 + int(pick(9000));
    m_clock += m_millis / 1000;
    m_millis %= 1000;
    const time_t seconds = time_t(m_clock);
    tm parts {};
    gmtime_r(&seconds, &parts);
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, m_millis);
    return buffer;
}

// Opens the JSON object of a line and leaves it open after the type: the caller appends its own
// fields, the closing brace and the newline.
std::string Generator::common(const Session &s, const char *type, bool sidechain)
{
    return std::string(R"({"parentUuid":")") + uuid() + R"(","isSidechain":)"
           + (sidechain ? "true" : "false") + R"(,"userType":"external","cwd":")" + s.cwd
           + R"(","sessionId":")" + s.id + R"(","version":"2.0.14","gitBranch":"main","type":")"
           + type + "\"";
}

void Generator::userPrompt(Session &s, std::string &out, bool sidechain)
{
    out += common(s, "user", sidechain) + R"(,"message":{"role":"user","content":")"
           + text(40 + pick(600)) + R"("},"uuid":")" + uuid() + R"(","timestamp":")" + timestamp()
           + "\"}\n";
}

void Generator::toolResult(Session &s, std::string &out, const std::string &toolId, bool sidechain)
{
    // Most results are short; some (a file read, a test run) are large.
    const size_t length = chance(0.08) ? 20000 + pick(400000) : 100 + pick(3000);
    // Held in a variable because the line carries it twice, whole as the content and half as
    // stdout.
    const std::string body = text(length);
    out += common(s, "user", sidechain)
           + R"(,"message":{"role":"user","content":[{"tool_use_id":")" + toolId
           + R"(","type":"tool_result","content":")" + body + R"(","is_error":false}]},"uuid":")"
           + uuid() + R"(","timestamp":")" + timestamp() + R"(","toolUseResult":{"stdout":")"
           + body.substr(0, body.size() / 2) + R"(","stderr":"","interrupted":false}})" + "\n";
}

// Writes one response as one to four lines that share the message id, request id, input count and
// cache counts. A reader that added up every line would count those tokens once per block, so it
// has to merge lines by id.
void Generator::response(Session &s, std::string &out, bool sidechain, const std::string &model)
{
    const std::string requestId = "req_011C" + uuid().substr(0, 20);
    const std::string messageId = "msg_01" + uuid().substr(0, 22);
    const long long input = 3 + static_cast<long long>(pick(40));
    const long long cacheWrite = static_cast<long long>(pick(20000));
    const long long cacheRead = 10000 + static_cast<long long>(pick(150000));
    const long long output = 20 + static_cast<long long>(pick(3000));
    const size_t blocks = 1 + pick(4);
    std::vector<std::string> toolIds;
    for (size_t b = 0; b < blocks; ++b) {
        const bool last = b + 1 == blocks;
        std::string content;
        // Thinking can only come first, and a tool call only last, since every earlier block falls
        // into the text branch. A response of a single block is thinking in 40% of cases, text in
        // 18% and a tool call in 42%.
        if (b == 0 && chance(0.4)) {
            content = R"({"type":"thinking","thinking":")" + text(200 + pick(2000))
                      + R"(","signature":")" + uuid() + uuid() + "\"}";
        } else if (!last || chance(0.3)) {
            content = R"({"type":"text","text":")" + text(50 + pick(800)) + "\"}";
        } else {
            static const char *const tools[] = {"Edit", "Write", "Read", "Bash", "Grep", "MultiEdit"};
            const std::string tool = tools[pick(std::size(tools))];
            const std::string toolId = "toolu_01" + uuid().substr(0, 22);
            toolIds.push_back(toolId);
            const std::string file = s.cwd + "/src/" + words[pick(std::size(words))] + ".cpp";
            // Hides the token count of the same name inside this branch; the usage fields below
            // still read the number.
            std::string input;
            if (tool == "Edit" || tool == "MultiEdit")
                input = R"({"file_path":")" + file + R"(","old_string":")" + text(80)
                        + R"(","new_string":")" + text(120) + "\"}";
            else if (tool == "Write")
                input = R"({"file_path":")" + file + R"(","content":")" + text(500 + pick(8000)) + "\"}";
            else if (tool == "Read")
                input = R"({"file_path":")" + file + "\"}";
            else
                input = R"({"command":")" + text(40) + "\"}";
            content = R"({"type":"tool_use","id":")" + toolId + R"(","name":")" + tool
                      + R"(","input":)" + input + "}";
        }
        // Every line but the last carries a partial output count.
        const long long shownOutput = last ? output : 1 + static_cast<long long>(pick(12));
        // The whole cache write is put under the five-minute field and none under the one-hour
        // one, so the breakdown adds up to cache_creation_input_tokens.
        out += common(s, "assistant", sidechain) + R"(,"message":{"id":")" + messageId
               + R"(","type":"message","role":"assistant","model":")" + model
               + R"(","content":[)" + content + R"(],"stop_reason":null,"stop_sequence":null,)"
               + R"("usage":{"input_tokens":)" + std::to_string(input)
               + R"(,"cache_creation_input_tokens":)" + std::to_string(cacheWrite)
               + R"(,"cache_read_input_tokens":)" + std::to_string(cacheRead)
               + R"(,"cache_creation":{"ephemeral_5m_input_tokens":)" + std::to_string(cacheWrite)
               + R"(,"ephemeral_1h_input_tokens":0},"output_tokens":)" + std::to_string(shownOutput)
               + R"(,"service_tier":"standard"}},"requestId":")" + requestId + R"(","uuid":")"
               + uuid() + R"(","timestamp":")" + timestamp() + "\"}\n";
    }
    // Results come after the response's last line, so its lines stay together. As only the last
    // block can call a tool, there is at most one.
    for (const std::string &toolId : toolIds)
        toolResult(s, out, toolId, sidechain);
}

// Writes a log of its own under the parent's id, with every line marked as a sidechain. Its bytes
// do not count towards the parent's target size, but it moves the shared clock on while the parent
// is still being built.
void Generator::subagent(Session &s, const std::string &model)
{
    std::string out;
    userPrompt(s, out, true);
    const size_t turns = 2 + pick(12);
    for (size_t t = 0; t < turns; ++t)
        response(s, out, true, model);
    writeFile(s.folder + "/" + s.id + "/subagents/agent-" + std::to_string(++m_subagents) + ".jsonl",
              out);
}

// Creates the folders on the way and replaces a file that is already there. A failure ends the
// program, leaving the files written so far in place.
void Generator::writeFile(const std::string &path, const std::string &bytes)
{
    QDir().mkpath(QString::fromStdString(path.substr(0, path.rfind('/'))));
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "usage_log_generator: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(file);
    m_bytes += (long long)bytes.size();
    ++m_files;
}

void Generator::run()
{
    const std::string projects = m_options.folder.toStdString() + "/projects";
    // One project per 40 sessions: 2500 sessions give 62 projects, and fewer than 80 give one.
    const int projectCount = std::max(1, m_options.sessions / 40);
    // Resumed sessions and subagent logs add about two thirds to what the sessions write.
    const double meanBytes = 0.52 * m_options.megabytes * 1024 * 1024 / m_options.sessions;
    // The distribution takes a rate, hence the inverse of the mean. The defaults give a mean of
    // about 223 kB.
    std::exponential_distribution<double> sessionSize(1.0 / meanBytes);
    std::vector<Session> previous(static_cast<size_t>(projectCount));

    for (int i = 0; i < m_options.sessions; ++i) {
        const size_t project = pick(size_t(projectCount));
        Session s;
        s.id = uuid();
        s.cwd = "/home/dev/work/project-" + std::to_string(project);
        s.folder = projects + "/-home-dev-work-project-" + std::to_string(project);
        const std::string model = models[pick(std::size(models))];
        // A gap of up to six hours before each session. At three hours on average, 2500 sessions
        // spread over some 312 days, besides the time that passes inside them.
        m_clock += static_cast<long long>(pick(6 * 3600));

        std::string out;
        if (chance(0.3))
            out += R"({"type":"summary","summary":")" + text(40) + R"(","leafUuid":")" + uuid() + "\"}\n";
        // A resumed session starts with the earlier session's lines, ids and all.
        const Session &before = previous[project];
        // `before` refers into `previous`, so it must be read before this session takes that place
        // at the end of the pass.
        if (!before.lines.empty() && chance(0.15)) {
            for (const std::string &line : before.lines)
                out += line;
        }
        // Many sessions are small and a few very large; the cap of 40 means, about 8.9 MB with the
        // defaults, bounds the longest.
        const double target = std::min(sessionSize(m_random), 40 * meanBytes);
        std::vector<std::string> kept;
        // Repeated lines count towards the target. If they already reach it, no round is added,
        // `kept` stays empty, and the project's next session has nothing to resume.
        while (double(out.size()) < target) {
            const size_t start = out.size();
            userPrompt(s, out, false);
            const size_t responses = 1 + pick(6);
            for (size_t r = 0; r < responses; ++r)
                response(s, out, false, model);
            if (chance(0.05))
                out += common(s, "assistant", false) + R"(,"message":{"id":")" + uuid()
                       + R"(","type":"message","role":"assistant","model":"<synthetic>","content":[{"type":"text","text":"No response requested."}],"usage":{"input_tokens":0,"output_tokens":0}},"uuid":")"
                       + uuid() + R"(","timestamp":")" + timestamp() + "\"}\n";
            if (chance(0.035))
                subagent(s, models[2]);
            // Only the first six new rounds are kept, which limits memory and what a resumed
            // session repeats. Lines taken over from an earlier session are not among them.
            if (kept.size() < 6)
                kept.push_back(out.substr(start));
        }
        // Must come before the moves below, which empty the id and folder used for the path.
        writeFile(s.folder + "/" + s.id + ".jsonl", out);
        s.lines = std::move(kept);
        previous[project] = std::move(s);
    }
}

} // namespace

// Reads the options, generates the logs and prints their totals. Exit code 2 means bad arguments,
// 1 a file that could not be written.
int main(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--sessions" && hasValue)
            options.sessions = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--megabytes" && hasValue)
            options.megabytes = std::max(0.01, std::atof(argv[++i]));
        else if (arg == "--seed" && hasValue)
            options.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (options.folder.isEmpty() && !arg.starts_with("--"))
            options.folder = QString::fromLocal8Bit(argv[i]);
        else {
            // Dropping the folder sends every bad argument to the usage message below: an unknown
            // option, a second folder, or an option that lacks its value.
            options.folder.clear();
            break;
        }
    }
    if (options.folder.isEmpty()) {
        std::fprintf(stderr, "usage: usage_log_generator <output folder> [--sessions N] "
                             "[--megabytes M] [--seed S]\n");
        return 2;
    }
    Generator generator(options);
    generator.run();
    std::printf("%d files, %.1f MB in %s/projects\n", generator.filesWritten(),
                double(generator.bytesWritten()) / (1024 * 1024), qPrintable(options.folder));
    return 0;
}
