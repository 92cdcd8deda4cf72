#pragma once

#include "letter_person.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The current user's own recipient entry of a letter; its id is what recipient actions
// address.
struct LetterMyRecipient
{
    QString id{};
    QString label{};
    QString parafNote{};
    bool isRead = false;
    bool isArchived = false;
    bool needsParaf = false;
    std::optional<QDateTime> parafedAt{};

    static LetterMyRecipient fromJson(const QJsonObject &json);
    friend bool operator==(const LetterMyRecipient &, const LetterMyRecipient &) = default;
};

// One recipient of a letter: the person's keys and the recipient's own beside them.
struct LetterRecipient
{
    LetterPerson person{};
    // "to" for a direct recipient, "cc" for a copy.
    QString role = QStringLiteral("to");
    QString parafNote{};
    bool needsParaf = false;
    // None while the paraf is pending.
    std::optional<QDateTime> parafedAt{};

    static LetterRecipient fromJson(const QJsonObject &json);
    friend bool operator==(const LetterRecipient &, const LetterRecipient &) = default;
};

struct LetterAttachment
{
    QString id{};
    QString name{};
    QString contentType{};
    // The download address.
    QString url{};
    qint64 size = 0;

    static LetterAttachment fromJson(const QJsonObject &json);
    friend bool operator==(const LetterAttachment &, const LetterAttachment &) = default;
};

struct LetterViewer
{
    LetterPerson person{};
    std::optional<QDateTime> viewedAt{};

    static LetterViewer fromJson(const QJsonObject &json);
    friend bool operator==(const LetterViewer &, const LetterViewer &) = default;
};

// One letter or one reply, as the detail reply carries it.
struct LetterRecord
{
    QString id{};
    QString subject{};
    QString number{};
    // HTML as the server keeps it; cleaned before it is shown.
    QString body{};
    QString myLabel{};
    std::optional<QString> parentId{};
    std::optional<QDateTime> sentAt{};
    LetterPerson sender{};
    bool isOwn = false;
    // Whether the current user may set this letter's label.
    bool canLabel = false;
    std::optional<LetterMyRecipient> myRecipient{};
    QList<LetterRecipient> recipients{};
    QList<LetterAttachment> attachments{};
    QList<LetterViewer> viewers{};
    QList<LetterPerson> mentionedUsers{};
    std::optional<QJsonObject> replyTo{};
    qint64 viewsCount = 0;

    static LetterRecord fromJson(const QJsonObject &json);
    friend bool operator==(const LetterRecord &, const LetterRecord &) = default;
};

} // namespace vesk
