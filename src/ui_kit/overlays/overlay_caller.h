#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlContext>

namespace vesk {

// The view that asked for a dialog or a menu, kept only to know whether it may still hear the
// answer: a view that has gone (a list delegate rebuilt while its menu was open) or whose QML
// has been torn down would run its callback against nothing. A request made without a view is
// always answered.
class OverlayCaller
{
public:
    explicit OverlayCaller(QObject *caller);

    bool alive() const;

private:
    bool given_ = false;
    bool hadContext_ = false;
    QPointer<QObject> caller_;
    QPointer<QQmlContext> context_;
};

} // namespace vesk
