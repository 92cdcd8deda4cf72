#pragma once

#include <QString>

class QHttpServerResponder;
class QObject;
class QTcpSocket;
class QUrlQuery;

namespace vesk::dev {

class DevServer;

// The pictures the demo data points at, served under "/media/" as the backend serves uploads:
// "/media/avatars/demo.png" (a 48 x 48 PNG) and "/media/logos/demo.svg".
void addMediaFiles(DevServer &server);

// Attachments under "/media/attachments/<name>", made up on request:
// - "thumb=1": a small PNG (64 x 40), "inline=1": the full picture (640 x 400), both tinted by
//   the name, so that a thumbnail and its full picture differ;
// - otherwise the file: the full picture for ".png" and ".jpg" names, else "size" bytes
//   (2048 when not given) of a repeating pattern;
// - "fail=1": status 500, "status=<n>" (400 or more): that status; "slow=1": the body in 16 pieces
// 40 ms apart, its length announced. Answers through the responder; `context` keeps the slow writes
// alive.
void serveAttachment(QHttpServerResponder &&responder, QTcpSocket *socket, const QString &path,
                     const QUrlQuery &query, QObject *context);

} // namespace vesk::dev
