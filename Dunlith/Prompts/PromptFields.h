#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The structured answer of both AI prompt engines: the six fields that replace the local
// draft's. Every key is required; other keys are ignored.
struct PromptFields
{
    QString objective {};
    QStringList constraints {};
    QStringList steps {};
    QStringList validation {};
    QStringList questions {};
    QString prompt {};

    // The JSON schema the answer must follow.
    static QJsonObject schema();

    // Nothing when the object lacks a key or has one of the wrong type; then `problem`
    // (when given) says which, in the interface language.
    static std::optional<PromptFields> fromJson(const QJsonObject &json, QString *problem = nullptr);
    // As fromJson, from JSON text; an empty or malformed text has its own problem text.
    static std::optional<PromptFields> decode(QByteArrayView text, QString *problem = nullptr);

    bool operator==(const PromptFields &) const = default;
};
