#pragma once

#include "mailbox_query.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The three kinds of outgoing letter.
enum class LetterComposeModeModel
{
    create,
    reply,
    forward
};

QString letterComposeModeName(LetterComposeModeModel mode);

// A file chosen for an outgoing letter: sent from its bytes when they are in memory, else read
// from its path; with neither it cannot be sent.
struct LetterDraftAttachment
{
    QString name{};
    qint64 size = 0;
    std::optional<QString> path{};
    std::optional<QByteArray> bytes{};

    friend bool operator==(const LetterDraftAttachment &, const LetterDraftAttachment &) = default;
};

// What the composer hands to the repository to send.
struct LetterSendRequest
{
    // Files above this many bytes are refused (exactly this many pass).
    static constexpr qint64 kMaxAttachmentBytes = 104857600;
    static constexpr int kMaxSubjectLength = 500;

    LetterComposeModeModel mode = LetterComposeModeModel::create;
    QString subject{};
    // The composer always leaves it empty.
    QString number{};
    QString body{};
    // The forwarding note.
    QString note{};
    QString label{};
    std::optional<QString> parentId{};
    QStringList recipientIds{};
    QStringList mentionedUserIds{};
    QList<LetterDraftAttachment> attachments{};
    bool needsParaf = false;

    // The translation key of the first check that fails, or none when the request may be
    // sent. hasBody: the body's plain text is not empty.
    std::optional<QString> validate(bool hasBody) const;
    // The body's keys in the order they are sent (a multipart form keeps it).
    MailQueryParameters toJsonFields() const;
    QJsonObject toJson() const;
};

} // namespace vesk
