#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

namespace vesk {

// Something staged for a prompt or a chat message: a picture, an audio file, another file, a
// long pasted text or a tagged project. The attachment service gives "img_", "audio_", "file_"
// and "pasted-text-" ids; attachments read from server messages use "att_" ones.
struct AiPromptAttachment
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString type MEMBER type)

public:
    QString id{};
    // Shown on the chip and used for the upload.
    QString name{};
    // "image", "audio", "file" or "project".
    QString type{QStringLiteral("file")};
    // A web address, a "data:" address or a local file path.
    std::optional<QString> url{};
    std::optional<QByteArray> bytes{};
    // "1.5 KB"
    std::optional<QString> sizeText{};
    std::optional<QString> projectId{};
    std::optional<QString> projectIcon{};
    // "#rrggbb"
    std::optional<QString> projectColor{};

    // Lenient: a value of the wrong kind reads as absent; Base64 that does not decode too.
    static AiPromptAttachment fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The stored bytes, else those of a "data:image" url (through the process's data-image
    // cache), else none.
    std::optional<QByteArray> imageBytes() const;

    friend bool operator==(const AiPromptAttachment &, const AiPromptAttachment &) = default;
};

} // namespace vesk

Q_DECLARE_METATYPE(vesk::AiPromptAttachment)
