#pragma once

#include "workspaces/data/user_lookup_result.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <memory>
#include <optional>

namespace vesk {

class CancelToken;
class ShellRepository;

// Where the member search finds people: the whole directory, or the members a workspace may
// add to a project. The window's start makes one over its shell repository (which talks
// through the shared client) and hands it to the views that search.
class PeopleDirectory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window's start over its shell repository")

public:
    explicit PeopleDirectory(ShellRepository &repository, QObject *parent = nullptr);
    ~PeopleDirectory() override = default;

    // The people the query finds; nullopt when the search failed. The token stops the request
    // on the wire (its answer is then empty).
    virtual QCoro::Task<std::optional<QList<UserLookupResult>>>
    find(QString workspaceId, QString query, std::shared_ptr<CancelToken> cancelToken = {});

private:
    ShellRepository &repository_;
};

} // namespace vesk
