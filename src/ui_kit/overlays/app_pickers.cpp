#include "app_pickers.h"

#include "app_dialogs.h"

#include <QDateTime>
#include <QJSEngine>
#include <QPointer>

namespace vesk {

QDateTime AppPickers::optionalDate(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.canConvert<QJSValue>()) {
        const QJSValue js = value.value<QJSValue>();
        if (js.isUndefined() || js.isNull())
            return {};
        if (js.isDate())
            return js.toDateTime();
    }
    const QDateTime date = value.toDateTime();
    return date.isValid() ? date : QDateTime();
}

void AppPickers::showAppDatePicker(QQuickItem *context, const QVariant &initialDate,
                                   const QVariant &firstDate, const QVariant &lastDate,
                                   const QVariant &minimumDate, const QVariant &maximumDate,
                                   int calendar, const QJSValue &onResult)
{
    const QVariantMap properties{{QStringLiteral("initialDate"), optionalDate(initialDate)},
                                 {QStringLiteral("firstDate"), optionalDate(firstDate)},
                                 {QStringLiteral("lastDate"), optionalDate(lastDate)},
                                 {QStringLiteral("minimumDate"), optionalDate(minimumDate)},
                                 {QStringLiteral("maximumDate"), optionalDate(maximumDate)},
                                 {QStringLiteral("calendarSystem"), calendar}};
    open("AppDatePicker.qml", kDatePickerId, context, properties, onResult);
}

void AppPickers::showAppTimePicker(QQuickItem *context, int hour, int minute,
                                   const QJSValue &onResult)
{
    open("AppTimePicker.qml", kTimePickerId, context,
         {{QStringLiteral("initialHour"), hour}, {QStringLiteral("initialMinute"), minute}},
         onResult);
}

void AppPickers::open(const char *file, const char *id, QQuickItem *context,
                      const QVariantMap &properties, const QJSValue &onResult)
{
    // Without an engine or a dialogs set no picker can open: the caller hears a cancel rather
    // than waiting for an answer that never comes.
    const auto cancel = [&onResult] {
        if (onResult.isCallable())
            QJSValue(onResult).call({QJSValue(QJSValue::NullValue)});
    };
    QQmlEngine *engine = qmlEngine(this);
    if (!engine) {
        cancel();
        return;
    }
    const int type = qmlTypeId("Vesk.UiKit", 1, 0, "AppDialogs");
    auto *dialogs = type < 0 ? nullptr : engine->singletonInstance<AppDialogs *>(type);
    if (!dialogs) {
        cancel();
        return;
    }
    QQmlComponent *&component = qstrcmp(id, kDatePickerId) == 0 ? datePicker_ : timePicker_;
    if (!component)
        component = new QQmlComponent(
            engine, QUrl(QStringLiteral("qrc:/Vesk/UiKit/") + QLatin1String(file)), this);
    QPointer<QQmlEngine> guard(engine);
    dialogs->open(component, context, QLatin1String(id), true, properties,
                  [guard, onResult](const QVariant &result) {
                      if (!onResult.isCallable() || !guard)
                          return;
                      const bool answered = result.isValid() && !result.isNull();
                      QJSValue(onResult).call({answered ? guard->toScriptValue(result)
                                                        : QJSValue(QJSValue::NullValue)});
                  });
}

} // namespace vesk
