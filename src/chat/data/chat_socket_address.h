#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace vesk {

// The address of one of the chat's sockets, made from the backend address: "wss" for an
// https backend, else "ws"; the backend's host and port; the socket's path; "?token=" and the
// access token when there is one (the server reads it there).
struct ChatSocketAddress
{
    // `path` starts and ends with "/". None when the address would carry the token in the
    // clear to another machine: a plain "ws" address is allowed for loopback hosts only.
    static std::optional<QUrl> build(const QString &backendAddress, const QString &path,
                                     const std::optional<QString> &token);

    static bool isLoopbackHost(const QString &host);
};

} // namespace vesk
