#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// A field's text after an input formatter ran, with the caret where the formatter left it.
struct EditedText
{
    Q_GADGET
    QML_VALUE_TYPE(editedText)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(int cursorPosition MEMBER cursorPosition CONSTANT)

public:
    QString text;
    int cursorPosition = 0;

    friend bool operator==(const EditedText &, const EditedText &) = default;
};

} // namespace vesk
