#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

namespace vesk {

// The decisions of the kit's text field: what an edit leaves in a phone field and which
// border the box shows.
class AppTextFieldRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static AppTextFieldRules *create(QQmlEngine *, QJSEngine *) { return new AppTextFieldRules(); }

    // The national part of an Iranian mobile number after an edit: no "+98"/"0098", no
    // leading zero, only digits (in the script they were typed in), at most maxLength
    // (<= 0: no limit).
    static QString phoneText(const QString &oldText, const QString &newText, int maxLength);
    Q_INVOKABLE QString formatPhone(const QString &oldText, const QString &newText,
                                    int maxLength = 0) const
    {
        return phoneText(oldText, newText, maxLength);
    }

    // First match wins: the given colour, error, disabled, focused, hovered, the plain border.
    Q_INVOKABLE QColor borderColor(const vesk::AppColors &palette, const QVariant &given,
                                   bool hasError, bool enabled, bool focused, bool hovered) const;
};

} // namespace vesk
