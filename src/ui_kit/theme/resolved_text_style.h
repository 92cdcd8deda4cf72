#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// A text style as a view draws it: the bundled face, the pixel size, the line height in
// pixels and the weight.
struct ResolvedTextStyle
{
    Q_GADGET
    QML_VALUE_TYPE(resolvedTextStyle)
    Q_PROPERTY(QString family MEMBER family CONSTANT)
    Q_PROPERTY(double pixelSize MEMBER pixelSize CONSTANT)
    Q_PROPERTY(double lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)

public:
    QString family;
    double pixelSize = 14;
    double lineHeight = 18;
    int weight = 500;

    friend bool operator==(const ResolvedTextStyle &, const ResolvedTextStyle &) = default;
};

} // namespace vesk
