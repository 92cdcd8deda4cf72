#pragma once

#include "plugins/plugins_export.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace vesk::plugins {

// Named channels between the windows of this process (the main window and the extra windows
// that ExtraWindowsPlugin makes, each with its own engine and no state in common). A window
// puts one handler on a channel; a call made by a window goes to the handler of another window
// on that channel, never to its own, and comes back with that handler's result or a failure.
// Everything runs on the GUI thread, and a handler may call out again while it answers.
class VESK_PLUGINS_EXPORT WindowChannel
{
public:
    struct Result
    {
        QVariant value{}; // null: the handler answers nothing
        QString error{};  // set: the call failed

        bool ok() const { return error.isEmpty(); }
        static Result failure(const QString &error) { return {{}, error}; }
    };
    using Handler = std::function<Result(const QString &method, const QVariant &argument)>;

    // Replaces `window`'s handler on the channel; it goes with the window.
    static void setHandler(const QString &channel, QObject *window, Handler handler);
    static void removeHandler(const QString &channel, QObject *window);
    static bool hasHandler(const QString &channel, QObject *window);

    // The answer of the window that put its handler on the channel first, other than `caller`;
    // a failure when there is none.
    static Result invoke(const QString &channel, QObject *caller, const QString &method,
                         const QVariant &argument = {});
};

} // namespace vesk::plugins
