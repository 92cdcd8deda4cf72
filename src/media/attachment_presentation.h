#pragma once

#include "chat/data/chat_attachment_model.h"
#include "ui_kit/images/media_url.h"

#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QString>

namespace vesk {

// How one attachment is shown and what opening it does. The picture test wins over the
// others, and an attachment that is both audio and video opens as a video.
struct AttachmentPresentation
{
    Q_GADGET
    QML_VALUE_TYPE(attachmentPresentation)
    Q_PROPERTY(bool isImage MEMBER isImage CONSTANT)
    Q_PROPERTY(bool isVideo MEMBER isVideo CONSTANT)
    Q_PROPERTY(bool isAudio MEMBER isAudio CONSTANT)
    Q_PROPERTY(bool showsTile MEMBER showsTile CONSTANT)
    Q_PROPERTY(OpenKind opensAs MEMBER opensAs CONSTANT)
    Q_PROPERTY(QSizeF tileSize MEMBER tileSize CONSTANT)
    Q_PROPERTY(QString thumbnailUrl MEMBER thumbnailUrl CONSTANT)
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)

public:
    enum OpenKind
    {
        ImagePreview,
        VideoPreview,
        AudioPreview,
        DefaultProgram
    };
    Q_ENUM(OpenKind)

    static constexpr double kTileWidth = 320;
    static constexpr double kTileHeight = 220;
    static constexpr double kDefaultRatio = 1.6;

    bool isImage = false;
    bool isVideo = false;
    bool isAudio = false;
    bool showsTile = false;
    OpenKind opensAs = DefaultProgram;
    QSizeF tileSize;
    QString thumbnailUrl;
    QString displayName;

    static AttachmentPresentation of(const ChatAttachmentModel &attachment, bool asFileRow,
                                     const MediaUrlResolver &resolve);
    static bool isVideoAttachment(const ChatAttachmentModel &attachment);
    static bool isAudioAttachment(const ChatAttachmentModel &attachment);
    // The tile fits 320 × 220 keeping the attachment's ratio (1.6 when unknown), with its
    // width kept within 140..320 and its height within 100..220.
    static QSizeF tileSizeFor(std::optional<qint64> width, std::optional<qint64> height);

    friend bool operator==(const AttachmentPresentation &,
                           const AttachmentPresentation &) = default;
};

} // namespace vesk
