#pragma once

#include <QString>

namespace vesk {

// Identifiers and query values on their way into a request address. Every identifier that
// comes from outside (server data, a link, the user) goes into a path as one segment through
// `segment`, so that "/", "?", "#" or a dot segment inside it can never change which resource
// is asked for.
namespace ApiPath {

// The identifier percent-encoded as one path segment: only letters, digits and "-._~" stay;
// "." and ".." are encoded twice, since a resolver would otherwise remove them.
QString segment(const QString &identifier);
// A query value encoded as a URI component (letters, digits and "-_.!~*'()" stay; a space
// becomes %20 and "+" becomes %2B, so that no server reads it back as a space).
QString queryComponent(const QString &value);

} // namespace ApiPath

} // namespace vesk
