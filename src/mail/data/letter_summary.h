#pragma once

#include "letter_person.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// A letter as the mailbox list shows it (one item of "letters").
struct LetterSummary
{
    QString id{};
    QString subject{};
    QString number{};
    // A preset label's name, or any text the server sent; empty for none.
    QString label{};
    // The current user's recipient entry of the letter: what a row's actions address.
    std::optional<QString> recipientId{};
    std::optional<QDateTime> sentAt{};
    bool isRead = false;
    bool isArchived = false;
    bool needsParaf = false;
    bool isOwn = false;
    qint64 threadCount = 1;
    // Recipients beyond those listed.
    qint64 recipientExtra = 0;
    qint64 attachmentCount = 0;
    LetterPerson counterparty{};
    std::optional<LetterPerson> sender{};
    QList<LetterPerson> recipients{};
    QList<LetterPerson> participants{};

    static LetterSummary fromJson(const QJsonObject &json);

    friend bool operator==(const LetterSummary &, const LetterSummary &) = default;
};

} // namespace vesk
