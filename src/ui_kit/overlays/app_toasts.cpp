#include "app_toasts.h"

#include "core/i18n/translation_service.h"
#include "core/network/error_mapping.h"
#include "core/providers/engine_services.h"

#include <cmath>

namespace vesk {

AppToasts::AppToasts(const TranslationService &translations, QObject *parent)
    : QObject(parent), translations_(translations)
{
    // Same toast, new words: the id stays, so the host keeps the card and only its text changes.
    connect(&translations_, &TranslationService::languageChanged, this, [this] {
        if (id_ == 0 || messageKey_.isEmpty())
            return;
        message_ = translations_.translate(messageKey_);
        Q_EMIT currentChanged();
    });
}

AppToasts *AppToasts::create(QQmlEngine *engine, QJSEngine *)
{
    return new AppToasts(EngineServices::of(engine).get<TranslationService>());
}

int AppToasts::durationFor(int givenMs, bool hasActionLabel)
{
    if (givenMs > 0)
        return givenMs;
    return hasActionLabel ? kActionDurationMs : kDefaultDurationMs;
}

bool AppToasts::isCompactWidth(double width)
{
    return !std::isnan(width) && width < kCompactWidth;
}

double AppToasts::bottomDistanceFor(double windowWidth, double bottomOffset)
{
    if (bottomOffset >= 0)
        return bottomOffset;
    return isCompactWidth(windowWidth) ? 72 : -1;
}

bool AppToasts::rightToLeftFor(const QString &message, int explicitDirection, bool ambientRtl)
{
    if (explicitDirection == Qt::LeftToRight || explicitDirection == Qt::RightToLeft)
        return explicitDirection == Qt::RightToLeft;
    for (const QChar c : message) {
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
            return true;
    }
    return ambientRtl;
}

int AppToasts::show(const QString &message, int variant, int durationMs, const QString &actionLabel,
                    bool hasAction, double bottomOffset, int textDirection)
{
    id_ = nextId_++;
    variant_ = std::clamp(variant, int(ColorRole::Info), int(ColorRole::Error));
    message_ = variant_ == ColorRole::Error ? mapErrorToMessage(message, translations_) : message;
    actionLabel_ = actionLabel;
    // A label without an action still stays the longer time but shows no button.
    hasAction_ = hasAction && !actionLabel.isEmpty();
    duration_ = durationFor(durationMs, !actionLabel.isEmpty());
    bottomOffset_ = bottomOffset;
    textDirection_ = textDirection;
    action_ = QJSValue();
    messageKey_.clear();
    Q_EMIT currentChanged();
    return id_;
}

int AppToasts::showTranslated(const QString &key, int variant)
{
    const int id = show(translations_.translate(key), variant);
    messageKey_ = key;
    return id;
}

int AppToasts::showInfo(const QString &message, int durationMs, const QString &actionLabel,
                        bool hasAction, double bottomOffset)
{
    return show(message, ColorRole::Info, durationMs, actionLabel, hasAction, bottomOffset);
}

int AppToasts::showSuccess(const QString &message)
{
    return show(message, ColorRole::Success);
}

int AppToasts::showWarning(const QString &message)
{
    return show(message, ColorRole::Warning);
}

int AppToasts::showError(const QString &error, int durationMs, const QString &actionLabel,
                         bool hasAction, int textDirection)
{
    return show(error, ColorRole::Error, durationMs, actionLabel, hasAction, -1, textDirection);
}

int AppToasts::showWithAction(const QString &message, int variant, const QString &actionLabel,
                              const QJSValue &action, int durationMs, double bottomOffset)
{
    const bool callable = action.isCallable();
    const int id = show(message, variant, durationMs, actionLabel, callable, bottomOffset);
    if (callable)
        action_ = action;
    return id;
}

void AppToasts::runAction(int id)
{
    if (id == 0 || id != id_)
        return;
    // The view has already started the toast's exit; the action may show the next toast.
    QJSValue action = action_;
    if (action.isCallable())
        action.call();
}

void AppToasts::dismiss(int id)
{
    if (id == 0 || id != id_)
        return;
    id_ = 0;
    message_.clear();
    actionLabel_.clear();
    hasAction_ = false;
    action_ = QJSValue();
    Q_EMIT currentChanged();
}

double AppToasts::bottomDistance(double windowWidth) const
{
    return bottomDistanceFor(windowWidth, bottomOffset_);
}

double AppToasts::topDistance(double windowWidth) const
{
    return bottomDistance(windowWidth) < 0 ? 48 : -1;
}

bool AppToasts::cardRightToLeft(bool ambientRightToLeft) const
{
    return rightToLeftFor(message_, textDirection_, ambientRightToLeft);
}

} // namespace vesk
