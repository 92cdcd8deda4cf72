#pragma once

#include "ai_attachment_platform.h"
#include "ai_prompt_attachment.h"

#include "core/network/api_request.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

class AppLogger;

// The answer of a clipboard read: attachments found (possibly none, for instance when only
// refused files were copied: the caller then pastes nothing), or nothing, which tells the
// caller to paste the clipboard's text instead.
struct ClipboardAttachmentsResult
{
    // Set: ClipboardAttachmentsFound; none: ClipboardAttachmentsNone.
    std::optional<QList<AiPromptAttachment>> found{};
};

// Turns the files a user picks, drops or copies (and long pasted texts) into prompt
// attachments with one set of rules. Holds no state: each operation gets the calling view's
// context, used only for its error notice and to tell whether the view is still shown. The
// three conversions complete with whatever they could convert and never throw.
//
// Kinds by the lower-case extension: "json" is refused; "png", "jpg", "jpeg" and "webp" are
// pictures, carried as their bytes under a "data:" address; the audio extensions and every
// other file are carried by their path.
namespace AiAttachmentService {

inline constexpr qsizetype kLongPastedTextCodePoints = 4096;

QCoro::Task<QList<AiPromptAttachment>> pickFiles(AiAttachmentContext &context, AiFileDialog &dialog,
                                                 AppLogger &logger, bool imagesOnly = false);
QCoro::Task<QList<AiPromptAttachment>> fromDroppedFiles(AiAttachmentContext &context,
                                                        QList<AiDroppedFile> files);

// Synchronous: the clipboard is read at once (the platform holds its contents).
ClipboardAttachmentsResult readClipboardAttachments(AiAttachmentContext &context,
                                                    AiClipboardSource &clipboard);

AiPromptAttachment createPastedTextAttachment(const QString &text);
// More than 4096 characters, counted as code points.
bool isLongPastedText(const QString &text);

// The bytes the picked file holds, else the file read from disk; throws when it cannot be read.
QByteArray readPickedFileBytes(const AiPickedFile &file);
// The local path of a "file" address; none otherwise.
std::optional<QString> pickedFileLocalPath(const AiPickedFile &file);

// "picture", "audio", "refused" or "file" by the name's extension.
enum class FileKind
{
    picture,
    audio,
    refused,
    other
};
FileKind fileKindOf(const QString &name);
// "data:image/png;base64,..." for the picture's extension, stored in the data-image cache.
QString pictureDataAddress(const QString &extension, const QByteArray &bytes);

// Local files this process staged (picked or dropped); only these are ever read for an
// upload. Process-wide.
void rememberStagedFile(const QString &address);
bool isStagedFile(const QString &address);

// The upload part ("files") of an attachment: its bytes, the picture of a "data:" address or
// a staged local file; none for a project or an attachment without content.
std::optional<MultipartField> toUploadFile(const AiPromptAttachment &attachment);

} // namespace AiAttachmentService

} // namespace vesk
