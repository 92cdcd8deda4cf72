#pragma once

#include "ui_kit/images/media_url.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace vesk {

// What a click on a link inside rendered content (a letter's body, a message) opens: only web
// addresses, in the default browser, and mail addresses, in the mail program. A root-relative
// link ("/files/report.pdf") is completed with the backend address first. Anything else (an
// anchor, "file:", "javascript:", a custom scheme, a protocol-relative "//host" link, a local
// folder) is refused without a word: content must never start a local program or open a
// local file. A mail address keeps only the fields a letter is written with (to, cc, bcc,
// subject, body): some mail programs attach a named local file ("attach=").
class RichTextLinks
{
public:
    // Hands a checked http(s) or mailto address to the platform.
    using Opener = std::function<void(const QUrl &)>;

    RichTextLinks(MediaUrlResolver resolveMediaUrl, Opener open);

    // The address the link opens, or an empty QUrl when it is refused.
    QUrl openableAddress(const QString &link) const;
    // Opens the link when it may be opened. Always true: the click counts as handled, so the
    // view does nothing else with it.
    bool open(const QString &link) const;

private:
    MediaUrlResolver resolveMediaUrl_;
    Opener open_;
};

} // namespace vesk
