/*
 * Works out from an attachment's kind, type, name and dimensions how it is shown and opened. of()
 * is the entry point: it settles the kind first, then derives the tile, the opening action and the
 * thumbnail from it. AttachmentViewState keeps the result and recomputes `showsTile` itself in
 * setAsFileRow(), so a change to that rule has to be made in both places.
 */
#include "attachment_presentation.h"

#include <QRegularExpression>

#include <algorithm>

namespace vesk {

bool AttachmentPresentation::isVideoAttachment(const ChatAttachmentModel &attachment)
{
    // Compiled once, on first use. The pattern is tied to the end of the name: "clip.MP4" matches,
    // "clip.mp4.zip" does not.
    static const QRegularExpression name(QStringLiteral("\\.(mp4|mov|mkv|webm|avi|m4v)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The type is compared as stored: "Video/mp4" is not a video type.
    return attachment.kind == ChatAttachmentKindModel::video ||
           attachment.mimeType.startsWith(QLatin1String("video/")) ||
           name.match(attachment.fileName).hasMatch();
}

bool AttachmentPresentation::isAudioAttachment(const ChatAttachmentModel &attachment)
{
    static const QRegularExpression name(QStringLiteral("\\.(mp3|wav|ogg|m4a|aac|flac|opus)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return attachment.kind == ChatAttachmentKindModel::audio ||
           attachment.kind == ChatAttachmentKindModel::voice || attachment.isVoice ||
           attachment.mimeType.startsWith(QLatin1String("audio/")) ||
           name.match(attachment.fileName).hasMatch();
}

QSizeF AttachmentPresentation::tileSizeFor(std::optional<qint64> width,
                                           std::optional<qint64> height)
{
    double ratio = kDefaultRatio;
    // A missing, zero or negative side leaves the default ratio, which also keeps the division
    // away from zero.
    if (width && height && *height >= 1 && *width > 0)
        ratio = double(*width) / double(*height);
    // Width decides: 1600 × 900 gives 320 × 180, while 3200 × 400 would be 40 high and is raised
    // to 100.
    if (ratio >= 1 && kTileWidth / ratio <= kTileHeight)
        return {kTileWidth, std::clamp(kTileWidth / ratio, 100.0, kTileHeight)};
    // Height decides: 1200 × 1000 gives 264 × 220, while 300 × 900 would be about 73 wide and is
    // raised to 140.
    return {std::clamp(kTileHeight * ratio, 140.0, kTileWidth), kTileHeight};
}

AttachmentPresentation AttachmentPresentation::of(const ChatAttachmentModel &attachment,
                                                  bool asFileRow, const MediaUrlResolver &resolve)
{
    AttachmentPresentation p;
    p.isImage = attachment.isImage();
    // Each test rules out the ones before it, so at most one of the three flags is set.
    p.isVideo = !p.isImage && isVideoAttachment(attachment);
    p.isAudio = !p.isImage && !p.isVideo && isAudioAttachment(attachment);
    p.showsTile = !asFileRow && (p.isImage || p.isVideo);
    p.opensAs = p.isImage   ? ImagePreview
                : p.isVideo ? VideoPreview
                : p.isAudio ? AudioPreview
                            : DefaultProgram;
    p.tileSize = tileSizeFor(attachment.width, attachment.height);
    QString thumbnail = attachment.thumbnailUrl.trimmed();
    // Only a non-video falls back to its preview address; a video without a thumbnail goes on with
    // an empty one.
    if (thumbnail.isEmpty() && !p.isVideo)
        thumbnail = attachment.previewUrlText.trimmed();
    p.thumbnailUrl = resolve ? resolve(thumbnail) : thumbnail;
    p.displayName = displayFileName(attachment.fileName);
    return p;
}

} // namespace vesk
