#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// What a tap on a person's avatar does and which hint it shows. `tappable`: the view takes
// taps (hand cursor); `opensPreview`: a tap opens the picture preview of `address` (no tap
// action of its own, preview asked for, a picture known). The preview's title is `title`, or
// the default title when `defaultTitle`; the hint is `tooltip`, or the default preview hint
// when `defaultTooltip`.
struct AvatarPreview
{
    Q_GADGET
    QML_VALUE_TYPE(avatarPreview)
    Q_PROPERTY(bool tappable MEMBER tappable CONSTANT)
    Q_PROPERTY(bool opensPreview MEMBER opensPreview CONSTANT)
    Q_PROPERTY(QString address MEMBER address CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool defaultTitle MEMBER defaultTitle CONSTANT)
    Q_PROPERTY(QString tooltip MEMBER tooltip CONSTANT)
    Q_PROPERTY(bool defaultTooltip MEMBER defaultTooltip CONSTANT)

public:
    bool tappable = false;
    bool opensPreview = false;
    QString address;
    QString title;
    bool defaultTitle = false;
    QString tooltip;
    bool defaultTooltip = false;

    friend bool operator==(const AvatarPreview &, const AvatarPreview &) = default;
};

} // namespace vesk
