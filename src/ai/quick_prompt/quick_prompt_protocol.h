#pragma once

#include "ai/data/ai_prompt_attachment.h"
#include "ai/data/ai_records.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace vesk {

// The quick prompt's line protocol between the main instance (port 58731) and its worker
// process (port 58732): one JSON object per connection, answered with one line.
//
// Both ports take commands sealed with the per-user secret (from ~/.vesk/instance_token; see
// desktop/instance_proof.h). Any local program can reach a loopback port, so every command
// but FOCUS is refused without a fresh seal, no reply that carries data (metadata, a worker's
// state) goes to a peer that lacks the secret, and SHOW, which carries the metadata, goes only
// to a worker whose answer to PING proved the secret just before.
namespace QuickPromptProtocol {

inline constexpr quint16 kMainPort = 58731;
inline constexpr quint16 kWorkerPort = 58732;

// Time-outs of the commands, as each side waits for the other.
inline constexpr std::chrono::milliseconds kPingTimeout{300};
inline constexpr std::chrono::milliseconds kShowTimeout{1200};
inline constexpr std::chrono::milliseconds kHideTimeout{500};
inline constexpr std::chrono::milliseconds kSyncTimeout{400};
inline constexpr std::chrono::milliseconds kTerminateTimeout{300};
inline constexpr std::chrono::milliseconds kMetadataTimeout{600};
inline constexpr std::chrono::milliseconds kOnHideTimeout{300};
inline constexpr std::chrono::milliseconds kSubmitTimeout{3000};

// One received line as a command: a JSON object whose "action" is text. `error` is set
// (and `command` empty) for anything else.
struct ParsedCommand
{
    QJsonObject command{};
    QString action{};
    QString error{};

    bool ok() const { return error.isEmpty(); }
};
ParsedCommand parseCommandLine(const QString &line);

// The worker's replies: {"status":"PONG"} and the like, one compact line.
QString statusReply(const QString &status);
// The status of a worker's reply line; none when the line is no such reply.
std::optional<QString> replyStatus(const std::optional<QString> &line);
// A worker's answer to a sealed PING, {"status":"PONG","proof":...}, which proves the secret
// (desktop/instance_proof.h): only a worker that sent it is sent what the prompt shows.
QString pongReply(const QJsonObject &ping, const QString &secret);
bool isPongReply(const std::optional<QString> &line, const QJsonObject &ping,
                 const QString &secret);

// A project as the metadata carries it: only what the prompt shows and tags ("id", "title",
// "name", "icon", "color"), so that nothing it has no business knowing or handing on (share
// tokens, system prompts, members) leaves the main instance, and the line stays short.
QJsonObject metadataProject(const QJsonObject &project);
// A project's "id" as text (numbers as their digits); empty without one.
QString projectId(const QJsonObject &project);
// The most the metadata's projects may take of a command line, so that SHOW and SYNC_DATA
// never exceed the line limit the worker reads (projects past it are left out).
inline constexpr qsizetype kMetadataProjectBytes = 40 * 1024;

// What the main instance tells the worker: the projects it may tag, the models, the selected
// model, the language and the theme mode ("system", "light" or "dark").
struct Metadata
{
    QList<QJsonObject> projects{};
    QList<AiModel> models{};
    AiModel selectedModel{};
    QString languageCode{QStringLiteral("fa")};
    QString themeMode{QStringLiteral("system")};

    // "projects", "models", "selectedModel", "isRtl", "languageCode", "themeMode".
    QJsonObject toJson() const;
};

// A submitted prompt as SUBMIT_PROMPT carries it.
struct Submission
{
    QString prompt{};
    std::optional<QString> projectId{};
    std::optional<QString> modelId{};
    QList<AiPromptAttachment> attachments{};

    // Null members read as absent; a member of the wrong kind throws std::invalid_argument.
    static Submission fromCommand(const QJsonObject &command);
    // {"action":"SUBMIT_PROMPT", ...}; without the secret, which the sender adds.
    QJsonObject toCommand() const;
    // Nothing to carry: an empty prompt, no attachments and no project.
    bool isEmpty() const;
};

} // namespace QuickPromptProtocol

} // namespace vesk
