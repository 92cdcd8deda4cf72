#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace vesk::dev {

// The demo user's AI conversations, in memory: conversations per workspace and scope (a
// project id, or "global"), their messages oldest first, and the models a workspace offers.
// Records are kept in the wire's own form.
struct AiStore
{
    static constexpr auto kWelcomeConversationId = "31";
    static constexpr auto kProjectConversationId = "32";
    static constexpr auto kLongConversationId = "33";

    static AiStore demo();

    // Conversation records ("id", "business_id", "sub_project_id" (null for global), "title",
    // "model", "system_prompt", "is_pinned", "created_at", "updated_at", "created_by").
    QList<QJsonObject> conversations;
    // Conversation id -> its messages, oldest first (AiMessage records).
    QHash<QString, QList<QJsonObject>> messages;
    QJsonArray models;
    // Prompts whose first word names a fixed answer (e.g. the hostile set's): the answer is
    // streamed in large pieces instead of word by word, so that a huge one arrives in seconds.
    QHash<QString, QString> fixedAnswers;
    int nextId = 100;

    QString newId() { return QString::number(nextId++); }
    QJsonObject *conversation(const QString &id);
    // Adds `count` alternating questions and answers to a conversation, older than its
    // messages, a minute apart.
    void addOlderMessages(const QString &conversationId, int count);
    // The conversations of a workspace and scope, most recently updated first; `search`
    // matches the title or the last message.
    QList<QJsonObject> list(const QString &workspace, const QString &scope,
                            const QString &search) const;
    // The list item of a conversation: its last message as the snippet, cut with "…" past 60
    // characters (so that clients complete it from the history).
    QJsonObject listItem(const QJsonObject &conversation) const;
    // The canned answer to a prompt, in the prompt's script (Persian or English), in markdown.
    static QString answerTo(const QString &prompt);
};

} // namespace vesk::dev
