#pragma once

#include "devserver/dev_request.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace vesk::dev {

// Who a request comes from, what it may see and what it named. The stand-in holds one
// account's data, the demo number's: a caller with a token of another number signed in here
// belongs to no workspace (its workspace list is empty, so the client shows the onboarding) and
// is refused everything that names a workspace, a room or a letter of the demo's. A token this
// stand-in did not hand out is served as the demo's, as tests with made-up tokens expect.
//
// Every identifier a request names (the path's segments, the query's values, the workspace
// header; a socket's path and query alike) is recorded under the number it came from, so that
// a test can assert that one account never named another's workspace, rooms or conversations.
class UserScope
{
public:
    // The number a token was handed out to; empty for an unknown token.
    void setTokenOwner(std::function<QString(const QString &token)> owner)
    {
        owner_ = std::move(owner);
    }
    QString ownerOf(const QString &token) const;
    static bool isDemo(const QString &phone);

    // Records what the request names under its caller; answers in place of the routes when
    // the caller may not reach them.
    std::optional<DevResponse> admit(const QString &method, const QStringList &segments,
                                     const QUrlQuery &query, const QByteArray &businessHeader,
                                     const QString &token);
    // The same for a socket upgrade: false when the socket is the demo's and the caller is not.
    bool admitSocket(const QString &path, const QUrlQuery &query, const QString &token);

    // What the number's requests named so far ("" for callers without a known token).
    QSet<QString> namedBy(const QString &phone) const { return named_.value(phone); }
    void clearRecords() { named_.clear(); }

private:
    void record(const QString &owner, const QStringList &segments, const QUrlQuery &query,
                const QByteArray &businessHeader);

    std::function<QString(const QString &)> owner_;
    QHash<QString, QSet<QString>> named_;
};

} // namespace vesk::dev
