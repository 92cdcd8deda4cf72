#pragma once

#include "ui_kit/input/edited_text.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The kit's input formatters, message normalising and text direction as QML reaches them.
class TextEditing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Formatter
    {
        Phone,
        GroupedDigits,
        LatinDigits,
        InvisibleSeparator,
        MessageText
    };
    Q_ENUM(Formatter)

    using QObject::QObject;

    // The field after an edit from (oldText, oldCursor) to (newText, newCursor), as the
    // formatter leaves it.
    Q_INVOKABLE vesk::EditedText formatInput(vesk::TextEditing::Formatter formatter,
                                             const QString &oldText, int oldCursor,
                                             const QString &newText, int newCursor) const;
    Q_INVOKABLE QString normalizeMessageText(const QString &text) const;
    // Qt.LeftToRight or Qt.RightToLeft; a text without letters gets the fallback.
    Q_INVOKABLE int textDirection(const QString &text, bool fallbackRightToLeft = false) const;
};

} // namespace vesk
