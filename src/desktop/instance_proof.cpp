#include "desktop/instance_proof.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <array>

namespace vesk::InstanceProof {

namespace {

constexpr QLatin1StringView kToken{"token"};
constexpr QLatin1StringView kNonce{"nonce"};
constexpr QLatin1StringView kSent{"sent"};
// Past this many nonces held, a receiver refuses until the oldest expire: only holders of
// the secret can make seals, so this bounds memory, never what an outsider can do.
constexpr qsizetype kMaxSeen = 4096;

QByteArray mac(const QByteArray &message, const QString &secret)
{
    return QMessageAuthenticationCode::hash(message, secret.toUtf8(), QCryptographicHash::Sha256)
        .toHex();
}

// Every field but the token, in the one order QJsonObject keeps (by key).
QByteArray signedPart(QJsonObject command)
{
    command.remove(kToken);
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}

// Compared in full whatever the first difference, so the time taken says nothing.
bool sameBytes(const QByteArray &given, const QByteArray &expected)
{
    unsigned difference = given.size() == expected.size() ? 0U : 1U;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= unsigned(uchar(expected.at(i)) ^ uchar(i < given.size() ? given.at(i) : 0));
    return difference == 0;
}

// "<word> <proof>", and whether a reply is that for the command it answers.
QString provenReply(QLatin1StringView word, const QJsonObject &command, const QString &secret)
{
    return word + QLatin1Char(' ') + answerProof(command, secret);
}

bool isProvenReply(QLatin1StringView word, const QString &reply, const QJsonObject &command,
                   const QString &secret)
{
    return reply.size() > word.size() && reply.startsWith(word) &&
           reply.at(word.size()) == QLatin1Char(' ') &&
           provesSecret(reply.sliced(word.size() + 1), command, secret);
}

} // namespace

QJsonObject seal(QJsonObject command, const QString &secret)
{
    if (secret.isEmpty())
        return command;
    std::array<quint32, 4> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    command.insert(kNonce,
                   QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random.data()),
                                                  qsizetype(sizeof(random)))
                                           .toHex()));
    command.insert(kSent, QJsonValue(QDateTime::currentMSecsSinceEpoch()));
    command.insert(kToken, QString::fromLatin1(mac(signedPart(command), secret)));
    return command;
}

QString answerProof(const QJsonObject &command, const QString &secret)
{
    if (secret.isEmpty())
        return {};
    return QString::fromLatin1(mac("reply:" + command.value(kNonce).toString().toLatin1(), secret));
}

bool provesSecret(const QString &proof, const QJsonObject &command, const QString &secret)
{
    if (secret.isEmpty() || !command.value(kNonce).isString())
        return false;
    return sameBytes(proof.toLatin1(), answerProof(command, secret).toLatin1());
}

QString focusReply(const QJsonObject &command, const QString &secret)
{
    return provenReply(QLatin1StringView("OK"), command, secret);
}

bool isFocusReply(const QString &reply, const QJsonObject &command, const QString &secret)
{
    return isProvenReply(QLatin1StringView("OK"), reply, command, secret);
}

QString pingReply(const QJsonObject &command, const QString &secret)
{
    return provenReply(QLatin1StringView("PONG"), command, secret);
}

bool isPingReply(const QString &reply, const QJsonObject &command, const QString &secret)
{
    return isProvenReply(QLatin1StringView("PONG"), reply, command, secret);
}

bool Verifier::accepts(const QJsonObject &command, const QString &secret)
{
    const QJsonValue token = command.value(kToken);
    const QJsonValue nonce = command.value(kNonce);
    const QJsonValue sent = command.value(kSent);
    if (secret.isEmpty() || !token.isString() || !nonce.isString() || !sent.isDouble() ||
        nonce.toString().isEmpty())
        return false;
    if (!sameBytes(token.toString().toLatin1(), mac(signedPart(command), secret)))
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 window = std::chrono::milliseconds(kFreshness).count();
    const qint64 at = sent.toInteger();
    if (at < now - window || at > now + window)
        return false;
    for (auto it = seen_.begin(); it != seen_.end();)
        it = it.value() < now - window ? seen_.erase(it) : std::next(it);
    if (seen_.contains(nonce.toString()) || seen_.size() >= kMaxSeen)
        return false;
    seen_.insert(nonce.toString(), at);
    return true;
}

} // namespace vesk::InstanceProof
