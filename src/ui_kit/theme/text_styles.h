#pragma once

#include "ui_kit/theme/resolved_text_style.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The kit's type scale as QML reaches it.
class TextStyles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The style of a size on the scale at a weight, in the face of the language ("fa" when
    // none is given).
    Q_INVOKABLE vesk::ResolvedTextStyle textStyle(double size, int weight,
                                                  const QString &language) const;
};

} // namespace vesk
