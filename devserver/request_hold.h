#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vesk::dev {

// Answers a test keeps back: a request whose path matches a held pattern is answered only when
// the test lets the held answers go, so that a screen can be closed while its requests are
// still on their way and the late answers then meet whatever is left of it.
//
// A pattern is a path below "api/v1/" whose segments must open the request's path; "*" stands
// for any one segment ("businesses/*/zozizoro/" holds every chat request, "" holds everything).
class RequestHold
{
public:
    void hold(const QString &pattern);
    // New requests are answered at once again; those already held stay held until released.
    void stopHolding();
    bool holds(const QStringList &segments) const;

    // Keeps the answer for later; `request` says what was asked ("GET rooms/7/"), for tests to
    // wait on.
    void park(const QString &request, std::function<void()> answer);
    // The requests held now ("<method> <path below api/v1/>"), in their order of arrival.
    QStringList heldRequests() const;
    // Answers every held request in its order of arrival (its route runs now, as a slow server
    // would); a request whose client went away is skipped by its own answer.
    void releaseAll();

private:
    struct Held
    {
        QString request;
        std::function<void()> answer;
    };

    QList<QStringList> patterns_;
    QList<Held> held_;
};

} // namespace vesk::dev
