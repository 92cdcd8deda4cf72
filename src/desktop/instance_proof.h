#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <chrono>

namespace vesk {

// The commands between this user's processes prove that the sender knows the per-user secret
// without carrying it: the loopback ports are one for the whole machine, and whatever holds
// one (another user's instance, any local program) reads every line sent to it. A sealed
// command names a fresh nonce and the time it was sent, and its "token" is an HMAC-SHA256 of
// all its other fields under the secret; a receiver takes each seal once, while it is fresh.
// A main instance answering a sealed FOCUS or PING, and a worker answering a sealed PING, prove
// the secret in turn, so that a program squatting a port can neither make a start end by
// answering "OK" nor be taken for either side and sent the user's metadata or prompt.
namespace InstanceProof {

// How far the sent time may lie from the receiver's clock (one machine, one clock).
inline constexpr std::chrono::seconds kFreshness{30};

// The command with "nonce", "sent" and "token" set; unchanged when the secret is empty.
QJsonObject seal(QJsonObject command, const QString &secret);

// What an answer carries to prove that it comes from a holder of the secret: an HMAC of the
// answered command's nonce, which only the sender knows beside them. Empty without a secret.
QString answerProof(const QJsonObject &command, const QString &secret);
bool provesSecret(const QString &proof, const QJsonObject &command, const QString &secret);

// The FOCUS answer of an instance that knows the secret, for the command it answers.
QString focusReply(const QJsonObject &command, const QString &secret);
bool isFocusReply(const QString &reply, const QJsonObject &command, const QString &secret);
// The same for a PING to a main instance: "PONG <proof>".
QString pingReply(const QJsonObject &command, const QString &secret);
bool isPingReply(const QString &reply, const QJsonObject &command, const QString &secret);

// Takes each sealed command once, within the freshness window.
class Verifier
{
public:
    bool accepts(const QJsonObject &command, const QString &secret);

private:
    // Nonces taken, with the time they were sent; forgotten once they could no longer pass.
    QHash<QString, qint64> seen_;
};

} // namespace InstanceProof

} // namespace vesk
