#pragma once

#include <QString>

#include <functional>

namespace vesk {

// Completes a picture or file address from server data with the backend address, so that
// records and views load the same address.
using MediaUrlResolver = std::function<QString(const QString &)>;

// "" for a blank text. A path on the backend ("/media/a.png", "media/a.png") becomes the
// backend address, one "/", then the path. Everything else is returned trimmed and unchanged:
// an address with a scheme ("https:", "data:", "mock:", "file:"), a bundled "assets/" path,
// an inline "<svg", a protocol-relative or Windows path, and the local folders of the
// desktop systems ("/home/", "/Users/", "/tmp/", "/private/", "/var/"). The local disk is
// never consulted: an answer that depended on which files exist here would tell the server,
// through the address loaded next, what this machine holds (and "/media/" is a local folder
// on Linux).
QString resolveMediaUrl(const QString &backendAddress, const QString &source);

// The resolver of one backend address, made once at start and handed to every reader.
MediaUrlResolver mediaUrlResolverFor(const QString &backendAddress);

} // namespace vesk
