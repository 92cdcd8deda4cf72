#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace vesk {

// The one place that keeps secrets out of logs, crash breadcrumbs and texts shown to users:
// header values, token fields of bodies, token-bearing query items and bearer tokens inside
// free text (Qt's error strings can echo an address).
namespace LogRedaction {

inline constexpr auto kMask = "*****";

bool isSensitiveHeader(const QByteArray &name);
// People look-ups and searches (an address path): their query values are phone numbers,
// e-mail addresses and handles typed by the user, and their answers list people with their
// numbers and names (what was typed among them), so neither is written anywhere. A project's
// member list counts too: the answer to an invitation names the invitee's address.
bool isPeopleLookup(const QString &path);
// Letters calls: their bodies and answers carry letter bodies, notes and subjects, which are
// the users' correspondence and never written anywhere.
bool isLetterPath(const QString &path);
QList<QPair<QByteArray, QByteArray>>
maskHeaders(const QList<QPair<QByteArray, QByteArray>> &headers);
// An address with its token-bearing query values, the query values of people look-ups and
// searches, and user information masked.
QString maskUrl(const QUrl &url);
// A JSON body with "access_token", "refresh_token", "otp_code" and "token" masked wherever
// they occur; a body that is not JSON is masked by pattern.
QString redactBody(const QByteArray &body);
// The start of a longer body, which is never whole JSON: masked by pattern as a body that is not
// JSON is, without a parse that can only fail.
QString redactBodyStart(const QByteArray &start);
// Free text (an error string, a log message) with addresses and bearer tokens masked.
QString maskText(const QString &text);

// Personal values that log lines name: a phone number keeps only its last digits (enough to
// tell two sign-ins apart), a person's name or user name only its first letter.
QString maskPhone(const QString &phone);
QString maskName(const QString &name);
// A person as a log line names them: a display name that is a phone number (a new account
// has no name yet) is masked as a phone, any other as a name.
QString maskPerson(const QString &displayName);
// Every mobile number inside free text ("09121234567", "+989121234567", "9121234567", in
// any digits) masked as maskPhone does; the logger applies it to every line it writes.
QString maskPhoneNumbers(const QString &text);

} // namespace LogRedaction

} // namespace vesk
