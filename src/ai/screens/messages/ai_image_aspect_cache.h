#pragma once

#include "ai/data/ai_prompt_attachment.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// How wide a picture thumbnail of a prompt is for its height, and the address it is drawn from
// when it has no bytes of its own.
struct ImageAspectEntry
{
    std::optional<QString> url{};
    double aspect = 1.6;

    friend bool operator==(const ImageAspectEntry &, const ImageAspectEntry &) = default;
};

// The aspects of prompt pictures, measured once per picture: from the bytes at hand (a PNG from
// its header alone), else 1.6 for a picture that only has a web address. A picture is the
// message's own: keyed by the message and the attachment's id (else its address, else its
// name), since the server numbers the attachments of every message from "att_0" again. Only
// the measure is kept, never the bytes, and at most kCapacity pictures: the oldest go first.
class AiImageAspectCache
{
public:
    static constexpr qsizetype kCapacity = 512;

    static AiImageAspectCache &shared();

    // None for a picture with neither bytes nor an address; that is not kept, so the next
    // look-up tries again.
    std::optional<ImageAspectEntry> lookup(const QString &messageId,
                                           const AiPromptAttachment &attachment);

    qsizetype size() const { return entries_.size(); }
    void clear()
    {
        entries_.clear();
        order_.clear();
    }

private:
    void keep(const QString &key, const ImageAspectEntry &entry);

    QHash<QString, ImageAspectEntry> entries_;
    // The keys in the order they were measured.
    QList<QString> order_;
};

} // namespace vesk
