// The "setup" and "set" prompts.
#include "Common/QtPrinters.h"
#include "ServerSession.h"
#include "Common/TestHome.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using KelvoTest::TestHome;

namespace {

// Expected texts are put together as start, middle and steps and compared in full, so every space
// and line feed counts. These steps begin with a line feed because the sentence before them brings
// its own full stop.
const QString setupSteps =
    "\n1. Call kelvo_setup_project with the name and the absolute path of the current working directory."
    "\n2. Read the key files (README, manifests, entry points, main folders). Record with kelvo_remember: the "
    "architecture, the main modules, the technical decisions you can see, known issues and open TODOs. Use "
    "reliability \"verified\" only for what you confirmed in the code; everything else is \"inferred\". Keep each "
    "memory short and specific."
    "\n3. Finish with kelvo_log_session summarising what you recorded.";

// Starts with the full stop that ends the sentence built from setStart, since neither form of its
// middle part has one.
const QString setSteps =
    ".\n1. Call kelvo_get_context for it and treat the result as your working knowledge of the project. Don't ask "
    "about anything it already answers."
    "\n2. While working, record new technical decisions, tasks and known issues with kelvo_remember, and update "
    "task status with kelvo_update_task."
    "\n3. At the end, call kelvo_log_session with a short summary, the files you changed and the decisions taken.";

const QString setupStart = "Set up Kelvo AI memory for the project in the current working directory. ";
const QString folderName = "Use the folder name as the project name unless the README gives a better one.";
const QString setStart = "Attach this conversation to ";
// Stands in when no usable project argument is given. It must stay without a full stop, because
// setSteps adds it.
const QString currentFolder =
    "the Kelvo AI project for the current working directory (match it by path with kelvo_list_projects)";

} // namespace

// Arrays compare in order and objects by key, so the order of the prompts matters here but the
// order of the fields doesn't.
TEST(Prompts, ListHoldsSetupThenSetWithOneOptionalArgumentEach)
{
    TestHome t;
    ServerSession server(t.path() + "/kelvo.sqlite");
    // request() hands back the content of "result" directly when the call succeeds, which is why
    // "prompts" is read from the top level.
    const QJsonArray prompts = server.request("prompts/list").value("prompts").toArray();
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"name":"setup","description":"Set up Kelvo AI memory for the current project.",
         "arguments":[{"name":"project_name","description":"Name to give the project (default: folder name).","required":false}]},
        {"name":"set","description":"Attach this conversation to a Kelvo AI project and load its context.",
         "arguments":[{"name":"project","description":"Project name or path (default: current folder).","required":false}]}
    ])").array();
    EXPECT_EQ(prompts, expected);
}

TEST(Prompts, GetBuildsTheTextFromTheArguments)
{
    struct Row
    {
        const char *name;
        // Undefined stands for a request without the "arguments" key, which is a different request
        // from one with an empty object, though both must give the same text.
        QJsonValue arguments;
        QString text;
    };
    // An argument counts only under its own name: "project" given to setup is ignored and the
    // folder name is used. Blank values are kept as they are, not trimmed or replaced by the
    // default. Arguments that are a string or an array instead of an object count as none given.
    const QList<Row> rows {
        {"setup", QJsonValue::Undefined, setupStart + folderName + setupSteps},
        {"setup", QJsonObject {}, setupStart + folderName + setupSteps},
        {"setup", QJsonObject {{"project_name", "Shop"}}, setupStart + "Name the project “Shop”." + setupSteps},
        // Given is given, even empty or blank.
        {"setup", QJsonObject {{"project_name", ""}}, setupStart + "Name the project “”." + setupSteps},
        {"setup", QJsonObject {{"project", "Shop"}}, setupStart + folderName + setupSteps},
        {"set", QJsonObject {{"project", "~/code/shop"}}, setStart + "the Kelvo AI project “~/code/shop”" + setSteps},
        {"set", QJsonObject {{"project", " "}}, setStart + "the Kelvo AI project “ ”" + setSteps},
        {"set", QJsonObject {}, setStart + currentFolder + setSteps},
        // One value that is not a string voids every argument.
        {"set", QJsonObject {{"project", "Shop"}, {"limit", 3}}, setStart + currentFolder + setSteps},
        {"set", QJsonValue("Shop"), setStart + currentFolder + setSteps},
        {"set", QJsonArray {"Shop"}, setStart + currentFolder + setSteps},
    };
    TestHome t;
    ServerSession server(t.path() + "/kelvo.sqlite");
    // Descriptions are taken from the list instead of being written out again, so this test also
    // ties prompts/get to prompts/list.
    const QJsonArray table = server.request("prompts/list").value("prompts").toArray();
    for (const Row &row : rows) {
        QJsonObject params {{"name", row.name}};
        if (!row.arguments.isUndefined())
            params.insert("arguments", row.arguments);
        const QJsonObject result = server.request("prompts/get", params);
        // Relies on setup being first and set second in the list, the order the test above checks.
        const QString description = table[QString(row.name) == "setup" ? 0 : 1]["description"].toString();
        const QJsonObject message {{"role", "user"}, {"content", QJsonObject {{"type", "text"}, {"text", row.text}}}};
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments. Comparing the whole object also rules out extra fields.
        EXPECT_EQ(result, (QJsonObject {{"description", description}, {"messages", QJsonArray {message}}}))
            << row.name << ' ' << QJsonDocument(params).toJson(QJsonDocument::Compact).toStdString();
    }
}

TEST(Prompts, UnknownNameIsAnInvalidParamsError)
{
    // Names must match exactly, in case and in spaces. The message quotes the name as received, so
    // "setup " gives two spaces before "not found": its own and the one in the sentence. A missing
    // name and the number 3 are both treated as an empty name, which gives two spaces as well.
    const QList<QPair<QJsonObject, QString>> rows {
        {{{"name", "Setup"}}, "Prompt Setup not found."},
        {{{"name", "setup "}}, "Prompt setup  not found."},
        {{}, "Prompt  not found."},
        {{{"name", 3}}, "Prompt  not found."},
    };
    TestHome t;
    // One session serves all the rows, so a refused prompt must not keep the next request from
    // being answered.
    ServerSession server(t.path() + "/kelvo.sqlite");
    for (const auto &[params, message] : rows) {
        // For a failed call request() returns an object that holds "error", so the absence of
        // "result" can be checked on the same value.
        const QJsonObject answer = server.request("prompts/get", params);
        EXPECT_FALSE(answer.contains("result"));
        EXPECT_EQ(answer.value("error").toObject(),
                  (QJsonObject {{"code", -32602}, {"message", message}}));
    }
}
