#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace vesk::dev {

class DevServer;

// What the sign-in routes handed out and what their users saved.
struct AuthData
{
    QHash<QString, QString> challenges;    // challenge id -> phone
    QHash<QString, QString> accessTokens;  // access token -> phone
    QHash<QString, QString> refreshTokens; // refresh token -> phone
    QHash<QString, QJsonObject> profiles;  // phone -> fields the user saved
    QHash<QString, QJsonArray> devices;    // phone -> the devices signed in, once seeded
    int avatarUploads = 0;
};

// Sign-in routes under "auth/" and the authorised notifications socket, over `data`.
void addAuthRoutes(DevServer &server, std::shared_ptr<AuthData> data);

} // namespace vesk::dev
