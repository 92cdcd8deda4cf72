#pragma once

#include <QString>

#include <exception>

namespace vesk {

// What repositories throw after a failed request: the message is already the text a user
// is shown.
class ApiException : public std::exception
{
public:
    explicit ApiException(QString message) : message_(std::move(message)), what_(message_.toUtf8())
    {}

    const QString &message() const { return message_; }
    QString toString() const { return message_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QByteArray what_;
};

} // namespace vesk
