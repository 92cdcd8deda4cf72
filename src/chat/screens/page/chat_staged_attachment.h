#pragma once

#include <QByteArray>
#include <QString>

namespace vesk {

// A file the user put into the composer (picked, dropped or pasted): a local path in `url`, or
// its bytes (a pasted picture has no path). The AI composer's attachments carry the same four
// fields.
struct ChatStagedAttachment
{
    QString name{};
    // "image" or "file".
    QString type{};
    QString url{};
    QByteArray bytes{};

    friend bool operator==(const ChatStagedAttachment &, const ChatStagedAttachment &) = default;
};

} // namespace vesk
