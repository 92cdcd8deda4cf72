#pragma once

#include "ui_kit/input/app_segment_option.h"
#include "ui_kit/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <optional>

namespace vesk {

// How one segment of the segmented control draws: its content colour, which of icon, label
// and badge it has, the badge's text, style and variant, and its paddings.
struct SegmentLook
{
    Q_GADGET
    QML_VALUE_TYPE(segmentLook)
    Q_PROPERTY(QColor contentColor MEMBER contentColor CONSTANT)
    Q_PROPERTY(bool hasLabel MEMBER hasLabel CONSTANT)
    Q_PROPERTY(bool hasIcon MEMBER hasIcon CONSTANT)
    Q_PROPERTY(bool hasBadge MEMBER hasBadge CONSTANT)
    // The badge's label, or its count when it has no label (0: none).
    Q_PROPERTY(QString badgeLabel MEMBER badgeLabel CONSTANT)
    Q_PROPERTY(int badgeCount MEMBER badgeCount CONSTANT)
    Q_PROPERTY(int badgeStyle MEMBER badgeStyle CONSTANT)
    Q_PROPERTY(int badgeVariant MEMBER badgeVariant CONSTANT)
    // Changes whenever the badge changes, so that its switch runs.
    Q_PROPERTY(QString badgeKey MEMBER badgeKey CONSTANT)
    Q_PROPERTY(double startPadding MEMBER startPadding CONSTANT)
    Q_PROPERTY(double endPadding MEMBER endPadding CONSTANT)
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)

public:
    QColor contentColor;
    bool hasLabel = false;
    bool hasIcon = false;
    bool hasBadge = false;
    QString badgeLabel;
    int badgeCount = 0;
    int badgeStyle = 0;
    int badgeVariant = 0;
    QString badgeKey;
    double startPadding = 0;
    double endPadding = 0;
    double spacing = 0;

    friend bool operator==(const SegmentLook &, const SegmentLook &) = default;
};

class AppSegmentLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The selected colour: the option's, the control's, else the primary role. Unselected
    // content: the option's colour, else the neutral secondary text.
    static SegmentLook lookFor(const AppColors &palette, const AppSegmentOption &option,
                               bool selected, std::optional<QColor> controlSelected,
                               double segmentPadding);

    Q_INVOKABLE vesk::SegmentLook look(const vesk::AppColors &palette,
                                       vesk::AppSegmentOption *option, bool selected,
                                       const QVariant &controlSelected,
                                       double segmentPadding) const;
};

} // namespace vesk
