#include "overlay_caller.h"

#include <QQmlEngine>

namespace vesk {

OverlayCaller::OverlayCaller(QObject *caller)
    : given_(caller != nullptr), caller_(caller), context_(caller ? qmlContext(caller) : nullptr)
{
    hadContext_ = !context_.isNull();
}

bool OverlayCaller::alive() const
{
    if (!given_)
        return true;
    if (!caller_)
        return false;
    // A released delegate's context is invalidated before the item itself is deleted.
    return !hadContext_ || (context_ && context_->isValid());
}

} // namespace vesk
