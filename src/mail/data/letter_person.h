#pragma once

#include <QJsonObject>
#include <QString>

namespace vesk {

// A person as mail shows them: sender, recipient, mentioned user, participant, or a member
// found by the composer's search.
struct LetterPerson
{
    QString id{};
    QString displayName{};
    // "؟" when the server sends none.
    QString initial = QStringLiteral("؟");
    QString avatar{};
    QString role{};
    bool online = false;

    static LetterPerson fromJson(const QJsonObject &json);
    // Whether every field is empty (what an absent object reads as).
    bool isEmpty() const { return id.isEmpty() && displayName.isEmpty() && avatar.isEmpty(); }

    friend bool operator==(const LetterPerson &, const LetterPerson &) = default;
};

} // namespace vesk
