#include "ai/quick_prompt/quick_prompt_protocol.h"

#include "core/records/json_fields.h"
#include "desktop/instance_proof.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <stdexcept>

namespace vesk::QuickPromptProtocol {

namespace {

// Text, or none for an absent or null member; anything else is refused.
std::optional<QString> optionalText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw std::invalid_argument(std::string("\"") + key + "\" must be text");
    return value.toString();
}

} // namespace

ParsedCommand parseCommandLine(const QString &line)
{
    ParsedCommand parsed;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        parsed.error = error.errorString();
        return parsed;
    }
    if (!document.isObject()) {
        parsed.error = QStringLiteral("not a JSON object");
        return parsed;
    }
    const QJsonValue action = document.object().value(QLatin1String("action"));
    if (!action.isString()) {
        parsed.error = QStringLiteral("\"action\" must be text");
        return parsed;
    }
    parsed.command = document.object();
    parsed.action = action.toString();
    return parsed;
}

QString statusReply(const QString &status)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("status"), status}})
                                 .toJson(QJsonDocument::Compact));
}

std::optional<QString> replyStatus(const std::optional<QString> &line)
{
    if (!line)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(line->toUtf8());
    const QJsonValue status = document.object().value(QLatin1String("status"));
    if (!status.isString())
        return std::nullopt;
    return status.toString();
}

QString pongReply(const QJsonObject &ping, const QString &secret)
{
    const QJsonObject reply{{QStringLiteral("status"), QStringLiteral("PONG")},
                            {QStringLiteral("proof"), InstanceProof::answerProof(ping, secret)}};
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

bool isPongReply(const std::optional<QString> &line, const QJsonObject &ping, const QString &secret)
{
    if (!line)
        return false;
    const QJsonObject reply = QJsonDocument::fromJson(line->toUtf8()).object();
    const QJsonValue proof = reply.value(QLatin1String("proof"));
    return reply.value(QLatin1String("status")) == QLatin1String("PONG") && proof.isString() &&
           InstanceProof::provesSecret(proof.toString(), ping, secret);
}

QString projectId(const QJsonObject &project)
{
    const QJsonValue id = project.value(QLatin1String("id"));
    // A fraction or a number past 64 bits keeps its own text rather than turning into "0",
    // which would name another project.
    return id.isString()   ? id.toString()
           : id.isDouble() ? JsonFields::numberText(id.toDouble())
                           : QString();
}

QJsonObject metadataProject(const QJsonObject &project)
{
    QJsonObject kept;
    for (const char *key : {"id", "title", "name", "icon", "color"}) {
        const QJsonValue value = project.value(QLatin1String(key));
        if (!value.isUndefined())
            kept.insert(QLatin1String(key), value);
    }
    return kept;
}

QJsonObject Metadata::toJson() const
{
    QJsonArray projectArray;
    qsizetype projectBytes = 0;
    for (const QJsonObject &project : projects) {
        const QJsonObject kept = metadataProject(project);
        projectBytes += QJsonDocument(kept).toJson(QJsonDocument::Compact).size() + 1;
        if (projectBytes > kMetadataProjectBytes)
            break;
        projectArray.append(kept);
    }
    QJsonArray modelArray;
    for (const AiModel &model : models)
        modelArray.append(model.toJson());
    const bool rtl = languageCode == QLatin1String("fa") || languageCode == QLatin1String("ar");
    return QJsonObject{{QStringLiteral("projects"), projectArray},
                       {QStringLiteral("models"), modelArray},
                       {QStringLiteral("selectedModel"), selectedModel.toJson()},
                       {QStringLiteral("isRtl"), rtl},
                       {QStringLiteral("languageCode"), languageCode},
                       {QStringLiteral("themeMode"), themeMode}};
}

Submission Submission::fromCommand(const QJsonObject &command)
{
    Submission submission;
    submission.prompt = optionalText(command, "prompt").value_or(QString());
    submission.projectId = optionalText(command, "projectId");
    submission.modelId = optionalText(command, "modelId");
    const QJsonValue attachments = command.value(QLatin1String("attachments"));
    if (!attachments.isUndefined() && !attachments.isNull()) {
        if (!attachments.isArray())
            throw std::invalid_argument("\"attachments\" must be a list");
        for (const QJsonValue &entry : attachments.toArray()) {
            if (!entry.isObject())
                throw std::invalid_argument("an attachment must be an object");
            submission.attachments.append(AiPromptAttachment::fromJson(entry.toObject()));
        }
    }
    return submission;
}

QJsonObject Submission::toCommand() const
{
    QJsonArray attachmentArray;
    for (const AiPromptAttachment &attachment : attachments)
        attachmentArray.append(attachment.toJson());
    return QJsonObject{
        {QStringLiteral("action"), QStringLiteral("SUBMIT_PROMPT")},
        {QStringLiteral("prompt"), prompt},
        {QStringLiteral("projectId"), projectId ? QJsonValue(*projectId) : QJsonValue()},
        {QStringLiteral("modelId"), modelId ? QJsonValue(*modelId) : QJsonValue()},
        {QStringLiteral("attachments"), attachmentArray}};
}

bool Submission::isEmpty() const
{
    return prompt.isEmpty() && attachments.isEmpty() && !projectId;
}

} // namespace vesk::QuickPromptProtocol
