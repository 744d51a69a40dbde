/*
 * Assembles the JSON as raw bytes, which fixes the layout, key order and escapes exactly. Small
 * helpers return the text of a prompt, a project and the server list, and the public function
 * writes them between a fixed head and tail. Projects are written one at a time, so the whole
 * document is never held in memory. Commas and closing braces are placed by hand, so an edit to
 * one piece must still fit its neighbours.
 */
#include "LargeClaudeJson.h"

#include <QFile>

namespace {

// One prompt of the history, with what Claude Code escapes in it.
QByteArray prompt(int project, int index)
{
    // Escapes are doubled so that the file itself holds \" and \n as JSON escapes; a real line
    // break inside a JSON string would be invalid. The space after \x80 also ends that hex escape.
    QByteArray text = "    \"display\": \"Refactor the \\\"session\\\" reader in module " + QByteArray::number(index)
                      + " of project " + QByteArray::number(project)
                      + " so that it streams the log instead of loading it whole; keep the café tests green \xF0\x9F\x9A\x80 "
                        "and explain the change.\\nThen run the suite.\",\n";
    QByteArray pasted = "{}";
    // Prompts 0, 12 and 24 carry a pasted block, so a project with 29 prompts has three.
    if (index % 12 == 0) {
        pasted = "{\n          \"1\": {\n            \"id\": 1,\n            \"type\": \"text\",\n            \"content\": \""
                 + QByteArray("    const auto line = reader.next();\\n    if (!line) return;\\n").repeated(24)
                 + "\"\n          }\n        }";
    }
    return "      {\n  " + text + "        \"pastedContents\": " + pasted + "\n      }";
}

QByteArray project(int index, int prompts)
{
    QByteArray out = "    \"/home/dev/work/project-" + QByteArray::number(index) + "\": {\n      \"allowedTools\": [],\n"
                     "      \"history\": [\n";
    // JSON allows no comma after the last element, so that one gets only a line break; with no
    // prompts the array stays empty and valid.
    for (int i = 0; i < prompts; ++i)
        out += prompt(index, i) + (i + 1 < prompts ? ",\n" : "\n");
    // The number added to the index keeps the last group of the session id at twelve digits and
    // different for each project: index 7 gives 100000000007. It needs LL arithmetic because it
    // exceeds 32 bits.
    out += "      ],\n      \"mcpContextUris\": [],\n      \"mcpServers\": {},\n      \"enabledMcpjsonServers\": [],\n"
           "      \"disabledMcpjsonServers\": [],\n      \"hasTrustDialogAccepted\": true,\n"
           "      \"projectOnboardingSeenCount\": 4,\n      \"lastCost\": 1.2734185,\n      \"lastAPIDuration\": 93412,\n"
           "      \"lastDuration\": 1854321,\n      \"lastLinesAdded\": 214,\n      \"lastLinesRemoved\": 87,\n"
           "      \"lastTotalInputTokens\": 48213,\n      \"lastTotalOutputTokens\": 10873,\n"
           "      \"lastSessionId\": \"6f1c2a9e-4b7d-4c1e-9a53-"
           + QByteArray::number(100000000000LL + index) + "\"\n    }";
    return out;
}

// Ends without a comma or line break, which the caller adds because another key follows.
QByteArray servers(int count)
{
    QByteArray out = "  \"mcpServers\": {\n";
    for (int i = 0; i < count; ++i) {
        out += "    \"server-" + QByteArray::number(i) + "\": {\n      \"type\": \"stdio\",\n      \"command\": \"npx\",\n"
               "      \"args\": [\n        \"-y\",\n        \"@example/server-" + QByteArray::number(i) + "\"\n      ],\n"
               "      \"env\": {\n        \"TOKEN\": \"secret\"\n      }\n    }" + (i + 1 < count ? ",\n" : "\n");
    }
    return out + "  }";
}

} // namespace

qint64 writeLargeClaudeJson(const QString &path, const LargeClaudeJsonSize &size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    const auto write = [&file](const QByteArray &bytes) {
        if (file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    };
    // Leaves the "projects" object open; the write after the loop closes it.
    write("{\n  \"numStartups\": 1843,\n  \"installMethod\": \"native\",\n  \"autoUpdates\": true,\n"
          "  \"userID\": \"9c3e1f0b2d4a6c8e9c3e1f0b2d4a6c8e9c3e1f0b2d4a6c8e9c3e1f0b2d4a6c8e\",\n  \"projects\": {\n");
    for (int i = 0; i < size.projects; ++i)
        write(project(i, size.promptsPerProject) + (i + 1 < size.projects ? ",\n" : "\n"));
    write("  },\n" + servers(size.servers) + ",\n  \"hasCompletedOnboarding\": true\n}\n");
    return file.size();
}
