#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vesk {

// The mailbox folders, in display order. The server has no unread folder: it is the inbox,
// filtered by the client.
enum class LetterFolderModel
{
    unread,
    inbox,
    outbox,
    paraf,
    archived
};

// "unread", "inbox", "outbox", "paraf", "archived".
QString letterFolderName(LetterFolderModel folder);
// The folder as a list request names it: the unread folder is asked for as "inbox".
QString letterFolderWireValue(LetterFolderModel folder);

// Query parameters of a mail request in the order they were added: the order fixes the text of
// the response store's entry key, so it is never left to a map.
using MailQueryParameters = QList<QPair<QString, QJsonValue>>;

// The compact JSON text of the parameters in their order ("{}" for none).
QString mailQueryText(const MailQueryParameters &parameters);

// What the mailbox shows: a folder, the search text as typed and a label filter (which the
// mailbox always leaves empty).
struct MailboxQuery
{
    static constexpr int kPageSize = 25;

    LetterFolderModel folder = LetterFolderModel::unread;
    QString search{};
    QString label{};

    // Replaces the folder and the search text; the label always goes back to empty.
    MailboxQuery copyWith(std::optional<LetterFolderModel> folder = {},
                          std::optional<QString> search = {}) const;
    // "folder", "page", "page_size" 25, then "q" and "label" (trimmed) when not empty.
    MailQueryParameters toQueryParameters(int page) const;

    friend bool operator==(const MailboxQuery &, const MailboxQuery &) = default;
};

} // namespace vesk
