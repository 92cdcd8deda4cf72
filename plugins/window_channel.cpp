#include "plugins/window_channel.h"

#include <QList>

#include <algorithm>

namespace vesk::plugins {

namespace {

struct Entry
{
    QString channel;
    QPointer<QObject> window;
    WindowChannel::Handler handler;
};

QList<Entry> &entries()
{
    static QList<Entry> all;
    return all;
}

// Handlers of closed windows go as soon as anything looks.
void prune()
{
    entries().removeIf([](const Entry &entry) { return entry.window.isNull(); });
}

} // namespace

void WindowChannel::setHandler(const QString &channel, QObject *window, Handler handler)
{
    removeHandler(channel, window);
    if (window && handler)
        entries().append({channel, window, std::move(handler)});
}

void WindowChannel::removeHandler(const QString &channel, QObject *window)
{
    prune();
    entries().removeIf(
        [&](const Entry &entry) { return entry.channel == channel && entry.window == window; });
}

bool WindowChannel::hasHandler(const QString &channel, QObject *window)
{
    prune();
    return std::any_of(entries().cbegin(), entries().cend(), [&](const Entry &entry) {
        return entry.channel == channel && entry.window == window;
    });
}

WindowChannel::Result WindowChannel::invoke(const QString &channel, QObject *caller,
                                            const QString &method, const QVariant &argument)
{
    prune();
    for (const Entry &entry : std::as_const(entries())) {
        if (entry.channel != channel || entry.window == caller)
            continue;
        // A copy: the handler may change the channels while it runs.
        const Handler handler = entry.handler;
        return handler(method, argument);
    }
    return Result::failure(QStringLiteral("no handler on ") + channel);
}

} // namespace vesk::plugins
