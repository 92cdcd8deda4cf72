#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace vesk::dev {

// The demo account's letters, in memory, per workspace: letters and replies with their
// recipient entries (read, archived, paraf and label per recipient), files, viewers and
// mentions, and the people mail can address. Records are kept in the store's own form and
// turned into the wire's list items and records for the demo user by the functions below.
struct LetterStore
{
    // Seeded letters of the demo user's own workspace: one waiting for the demo user's paraf
    // (unread, with a thread of two replies and two files), one read inbox letter, one the
    // demo user sent, and one in the archive.
    static constexpr auto kParafLetterId = "101";
    static constexpr auto kReadLetterId = "102";
    static constexpr auto kSentLetterId = "103";
    static constexpr auto kArchivedLetterId = "104";
    // The demo user's recipient entries of the paraf and the read letter.
    static constexpr auto kParafRecipientId = "9001";
    static constexpr auto kReadRecipientId = "9002";

    static LetterStore demo();

    // Every letter and reply of every workspace. Keys: "id", "_workspace", "subject",
    // "number", "body", "sender_id", "sent_at", "parent_id" (null for a letter), "recipients"
    // [{"id" (the entry id), "user_id", "role", "is_read", "is_archived", "needs_paraf",
    // "paraf_note", "parafed_at", "label"}], "sender_label", "attachments", "viewers"
    // [{"user_id", "viewed_at"}], "mentioned_user_ids".
    QList<QJsonObject> letters;
    // Workspace id -> the people mail can address there (Person records).
    QHash<QString, QList<QJsonObject>> people;
    // Workspaces whose mail plan is not active: every letters call fails with the plan message.
    QSet<QString> inactivePlans;
    int nextId = 500;

    QJsonObject *letter(const QString &id, const QString &workspace);
    QString newId() { return QString::number(nextId++); }
    // Adds `count` letters from another person to the demo user's inbox, dated one minute
    // apart and older than the seeded ones; every `readEvery`-th is read (0: none read).
    void addInboxLetters(const QString &workspace, int count, int readEvery = 0);

    // The demo user's entry among a letter's recipients, or null.
    static QJsonObject myEntryOf(const QJsonObject &letter);
    // Changes the recipient entry with this id in whichever letter of the workspace holds it,
    // when it is the demo user's; false when there is none.
    bool changeMyEntry(const QString &entryId, const QString &workspace,
                       const std::function<void(QJsonObject &entry)> &change,
                       QString *letterId = nullptr);
    QJsonObject person(const QString &workspace, const QString &userId) const;
    // The letter as the demo user's list shows it, and as its detail carries it.
    QJsonObject summary(const QJsonObject &letter) const;
    QJsonObject record(const QJsonObject &letter) const;
    // The top-level letters of a folder for the demo user, newest first; "q" matches the
    // subject or the body.
    QList<QJsonObject> folder(const QString &workspace, const QString &folder,
                              const QString &search) const;
    QList<QJsonObject> replies(const QString &letterId, const QString &workspace) const;
    QJsonObject counts(const QString &workspace) const;
};

} // namespace vesk::dev
