/*
 * Adds the shared plan fields to a JsonWriter and takes them back from a JsonReader. Plan types
 * need no common base for this: a type fits when it has members of these names.
 */
#pragma once

#include "Base/JsonFields.h"
#include "Motion/MotionScene.h"

// The seven fields a designed plan and Claude's answer share, written and read alike.
template <typename Plan>
JsonWriter &writePlanFields(JsonWriter &writer, const Plan &plan)
{
    return writer.set("title", plan.title)
        .set("hook", plan.hook)
        .setRecords("storyboard", plan.storyboard)
        .set("voiceoverScript", plan.voiceoverScript)
        .set("musicDirection", plan.musicDirection)
        .set("questions", plan.questions)
        .set("prompt", plan.prompt);
}

// The keys must match those of writePlanFields(), or a stored plan loses a field on reading; a new
// field belongs in both functions.
template <typename Plan>
void readPlanFields(JsonReader &reader, Plan &plan)
{
    plan.title = reader.text("title");
    plan.hook = reader.text("hook");
    plan.storyboard = reader.recordList<MotionScene>("storyboard");
    plan.voiceoverScript = reader.text("voiceoverScript");
    plan.musicDirection = reader.text("musicDirection");
    plan.questions = reader.textList("questions");
    plan.prompt = reader.text("prompt");
}
