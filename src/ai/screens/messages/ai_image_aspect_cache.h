#pragma once

#include "ai/data/ai_prompt_attachment.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace vesk {

// What a picture thumbnail of a prompt is drawn from and how wide it is for its height.
struct ImageAspectEntry
{
    std::optional<QByteArray> bytes{};
    std::optional<QString> url{};
    double aspect = 1.6;

    friend bool operator==(const ImageAspectEntry &, const ImageAspectEntry &) = default;
};

// The aspects of prompt pictures, measured once per picture for the life of the process: from
// the bytes at hand (a PNG from its header alone), else 1.6 for a picture that only has a web
// address. Keyed by the attachment's id, else its address, else its name.
class AiImageAspectCache
{
public:
    static AiImageAspectCache &shared();

    // None for a picture with neither bytes nor an address; that is not kept, so the next
    // look-up tries again.
    std::optional<ImageAspectEntry> lookup(const AiPromptAttachment &attachment);

    qsizetype size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    QHash<QString, ImageAspectEntry> entries_;
};

} // namespace vesk
