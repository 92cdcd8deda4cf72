#pragma once

#include "chat_wire_enums.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

class ChatLocalFiles;

// The name people see for a stored file: without direction controls, trimmed, without the
// "<12+ digits>[_<digits>]_" prefix the server gives uploaded files.
QString displayFileName(const QString &name);

// One file of a message.
struct ChatAttachmentModel
{
    QString id{};
    // The uploaded file's identifier that a sent message refers to.
    std::optional<QString> driveFileId{};
    QString fileUrl{};
    QString downloadUrl{};
    QString previewUrlText{};
    QString thumbnailUrl{};
    ChatAttachmentKindModel kind = ChatAttachmentKindModel::file;
    QString fileName{};
    qint64 fileSize = 0;
    QString mimeType{};
    QString thumbnailKey{};
    std::optional<qint64> width{};
    std::optional<qint64> height{};
    std::optional<qint64> durationMs{};
    bool isVoice = false;
    std::optional<QList<qint64>> waveform{};
    QString caption{};
    qint64 position = 0;

    // Throws JsonTypeError when a key holds the wrong kind of value.
    static ChatAttachmentModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    ChatAttachmentModel copyWith(std::optional<QString> newDriveFileId,
                                 std::optional<QString> newFileUrl) const;

    bool isSvg() const;
    bool isImage() const;
    // The address to show and the address of the original, completed by the media resolver
    // (the record-read hooks). A local path is used only when `localFiles` says this client
    // made the file; otherwise it counts as absent and the next candidate is taken.
    QString previewUrl(const ChatLocalFiles *localFiles) const;
    QString originalUrl(const ChatLocalFiles *localFiles) const;

    friend bool operator==(const ChatAttachmentModel &, const ChatAttachmentModel &) = default;
};

} // namespace vesk
