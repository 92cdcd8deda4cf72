#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

namespace vesk {

// Opens the kit's date and time pickers as modal dialogs, one of each at a time (a double
// click never stacks two), and hands the caller the answer.
class AppPickers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char *kDatePickerId = "date_picker";
    static constexpr const char *kTimePickerId = "time_picker";

    using QObject::QObject;
    static AppPickers *create(QQmlEngine *, QJSEngine *) { return new AppPickers(); }

    // The bounds are date-times or undefined/null for none; `calendar` is a
    // CalendarDates.CalendarSystem. onResult gets the picked date-time (local midnight of the
    // day), or null when the picker was cleared, cancelled or dismissed, or one was open already.
    Q_INVOKABLE void showAppDatePicker(QQuickItem *context, const QVariant &initialDate,
                                       const QVariant &firstDate, const QVariant &lastDate,
                                       const QVariant &minimumDate, const QVariant &maximumDate,
                                       int calendar, const QJSValue &onResult = QJSValue());
    // onResult gets a timeOfDay, or null when the picker was cancelled or dismissed.
    Q_INVOKABLE void showAppTimePicker(QQuickItem *context, int hour, int minute,
                                       const QJSValue &onResult = QJSValue());

    // A date-time argument from QML: undefined, null or an invalid date mean none.
    static QDateTime optionalDate(const QVariant &value);

private:
    void open(const char *file, const char *id, QQuickItem *context, const QVariantMap &properties,
              const QJSValue &onResult);

    QQmlComponent *datePicker_ = nullptr;
    QQmlComponent *timePicker_ = nullptr;
};

} // namespace vesk
