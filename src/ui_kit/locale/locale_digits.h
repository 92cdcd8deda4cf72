#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The locale's digit rules (core/locale) as the kit's views reach them.
class LocaleDigits : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString toPersianDigits(const QString &text) const;
    Q_INVOKABLE QString toLatinDigits(const QString &text) const;
    // Persian digits for "fa", Latin ones otherwise.
    Q_INVOKABLE QString localDigits(const QString &text, const QString &language) const;
    Q_INVOKABLE QString formatGroupedDigits(const QString &text) const;
};

} // namespace vesk
