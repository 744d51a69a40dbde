// The JSON forms of the memory records.
#include "Base/JsonFields.h"
#include "KelvoCore/KelvoActivity.h"
#include "KelvoCore/KelvoEdge.h"
#include "KelvoCore/KelvoNode.h"
#include "KelvoCore/KelvoNodeVersion.h"
#include "KelvoCore/KelvoProject.h"
#include "KelvoCore/KelvoSession.h"
#include "KelvoCore/SavedPrompt.h"

// The keys are a contract with fromJson() below: a key renamed in one must be renamed in the
// other, or a written project no longer reads back. They are independent of the database's column
// names.
QJsonObject KelvoProject::toJson() const
{
    return JsonWriter()
        .set("id", id)
        .set("name", name)
        .set("slug", slug)
        .set("rootPath", rootPath)
        .set("summary", summary)
        .set("status", status)
        .set("createdAt", createdAt)
        .set("updatedAt", updatedAt)
        .set("lastActivityAt", lastActivityAt)
        .object();
}

std::optional<KelvoProject> KelvoProject::fromJson(const QJsonObject &json)
{
    // One reader serves all the fields, and its result() decides whether a record comes out, so it
    // is asked only after the last field is read. Braced initializers run from top to bottom,
    // which keeps the reads in the order written.
    JsonReader r(json);
    KelvoProject p {
        .id = r.text("id"),
        .name = r.text("name"),
        .slug = r.text("slug"),
        .rootPath = r.optionalText("rootPath"),
        .summary = r.text("summary"),
        .status = r.text("status"),
        .createdAt = r.date("createdAt"),
        .updatedAt = r.date("updatedAt"),
        .lastActivityAt = r.optionalDate("lastActivityAt"),
    };
    return r.result(std::move(p));
}

// The three enumerations go through setRaw(), the counterpart of enumeration() and
// optionalEnumeration() in fromJson(); the other fields use set().
QJsonObject KelvoNode::toJson() const
{
    return JsonWriter()
        .set("id", id)
        .set("projectId", projectId)
        .setRaw("kind", kind)
        .set("title", title)
        .set("body", body)
        .setRaw("reliability", reliability)
        .setRaw("taskStatus", taskStatus)
        .set("source", source)
        .set("createdAt", createdAt)
        .set("updatedAt", updatedAt)
        .set("archived", archived)
        .object();
}

std::optional<KelvoNode> KelvoNode::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    // No fallback is named here for kind or reliability, unlike readNode(), which turns an unknown
    // kind into a note and an unknown reliability into inferred. What becomes of an unknown text
    // is left to the reader and its result().
    KelvoNode n {
        .id = r.text("id"),
        .projectId = r.optionalText("projectId"),
        .kind = r.enumeration<NodeKind>("kind"),
        .title = r.text("title"),
        .body = r.text("body"),
        .reliability = r.enumeration<Reliability>("reliability"),
        .taskStatus = r.optionalEnumeration<TaskStatus>("taskStatus"),
        .source = r.text("source"),
        .createdAt = r.date("createdAt"),
        .updatedAt = r.date("updatedAt"),
        .archived = r.boolean("archived"),
    };
    return r.result(std::move(n));
}

// A version carries only the text, the grade and the origin of an edit. Kind, project and task
// status are not part of it, so they cannot be recovered from this JSON.
QJsonObject KelvoNodeVersion::toJson() const
{
    return JsonWriter()
        .set("nodeId", nodeId)
        .set("title", title)
        .set("body", body)
        .setRaw("reliability", reliability)
        .set("editedAt", editedAt)
        .set("source", source)
        .object();
}

std::optional<KelvoNodeVersion> KelvoNodeVersion::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    // Reliability is the one enumeration of a version and is read as in KelvoNode; the other
    // fields are plain text and a date.
    KelvoNodeVersion v {
        .nodeId = r.text("nodeId"),
        .title = r.text("title"),
        .body = r.text("body"),
        .reliability = r.enumeration<Reliability>("reliability"),
        .editedAt = r.date("editedAt"),
        .source = r.text("source"),
    };
    return r.result(std::move(v));
}

// The kind of an edge is free text, so it is written with set(), where the kind of a memory is an
// enumeration and needs setRaw().
QJsonObject KelvoEdge::toJson() const
{
    return JsonWriter().set("from", from).set("to", to).set("kind", kind).object();
}

std::optional<KelvoEdge> KelvoEdge::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    // Both ends are ids only; nothing here checks that the memories they name exist.
    KelvoEdge e {.from = r.text("from"), .to = r.text("to"), .kind = r.text("kind")};
    return r.result(std::move(e));
}

// The two lists are handed over as lists, not as the JSON text that logSession() stores in their
// database columns, so they are not encoded twice.
QJsonObject KelvoSession::toJson() const
{
    return JsonWriter()
        .set("id", id)
        .set("projectId", projectId)
        .set("client", client)
        .set("account", account)
        .set("startedAt", startedAt)
        .set("endedAt", endedAt)
        .set("summary", summary)
        .set("filesChanged", filesChanged)
        .set("decisions", decisions)
        .object();
}

std::optional<KelvoSession> KelvoSession::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    // Only the account and the end time are read as optional. The project id is required text
    // here, while memories, activities and saved prompts may belong to no project.
    KelvoSession s {
        .id = r.text("id"),
        .projectId = r.text("projectId"),
        .client = r.text("client"),
        .account = r.optionalText("account"),
        .startedAt = r.date("startedAt"),
        .endedAt = r.optionalDate("endedAt"),
        .summary = r.text("summary"),
        .filesChanged = r.textList("filesChanged"),
        .decisions = r.textList("decisions"),
    };
    return r.result(std::move(s));
}

// Project and session are both optional, so an activity can stand for something outside any
// session.
QJsonObject KelvoActivity::toJson() const
{
    return JsonWriter()
        .set("id", id)
        .set("projectId", projectId)
        .set("sessionId", sessionId)
        .set("kind", kind)
        .set("message", message)
        .set("createdAt", createdAt)
        .object();
}

std::optional<KelvoActivity> KelvoActivity::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    KelvoActivity a {
        .id = r.integer("id"),
        .projectId = r.optionalText("projectId"),
        .sessionId = r.optionalText("sessionId"),
        .kind = r.text("kind"),
        .message = r.text("message"),
        .createdAt = r.date("createdAt"),
    };
    return r.result(std::move(a));
}

// Nine fields, the same as readSavedPrompt() fills, so a prompt read from the database is written
// here in full.
QJsonObject SavedPrompt::toJson() const
{
    return JsonWriter()
        .set("id", id)
        .set("projectId", projectId)
        .set("request", request)
        .set("mode", mode)
        .set("target", target)
        .set("prompt", prompt)
        .set("result", result)
        .set("engine", engine)
        .set("createdAt", createdAt)
        .object();
}

std::optional<SavedPrompt> SavedPrompt::fromJson(const QJsonObject &json)
{
    JsonReader r(json);
    // Mode, target and engine are read as plain text rather than as enumerations, so a new value
    // of theirs needs no change here.
    SavedPrompt p {
        .id = r.text("id"),
        .projectId = r.optionalText("projectId"),
        .request = r.text("request"),
        .mode = r.text("mode"),
        .target = r.text("target"),
        .prompt = r.text("prompt"),
        .result = r.text("result"),
        .engine = r.text("engine"),
        .createdAt = r.date("createdAt"),
    };
    return r.result(std::move(p));
}
