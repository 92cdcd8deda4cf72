#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace vesk {

// The failure of every mail operation: a translation key beginning "mail." or the user's text
// of a transport failure, with the HTTP status when a response came back. Its text form (the
// message alone) is what the mail notifiers keep as their error.
class MailException : public std::exception
{
public:
    explicit MailException(QString message, std::optional<int> statusCode = std::nullopt)
        : message_(std::move(message)), statusCode_(statusCode), what_(message_.toUtf8())
    {}

    const QString &message() const { return message_; }
    std::optional<int> statusCode() const { return statusCode_; }
    QString toString() const { return message_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    std::optional<int> statusCode_;
    QByteArray what_;
};

} // namespace vesk
