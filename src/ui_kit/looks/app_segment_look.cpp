/*
 * Combines a segment option with its selection state and the palette into one value holding
 * colours, badge and paddings. The invokable method unpacks the control's colour and calls the
 * static function, which decides the badge before the paddings because they depend on it.
 */
#include "app_segment_look.h"

#include "ui_kit/looks/app_badge_look.h"
#include "ui_kit/looks/app_button_look.h"

#include <algorithm>

namespace vesk {

SegmentLook AppSegmentLook::lookFor(const AppColors &palette, const AppSegmentOption &option,
                                    bool selected, std::optional<QColor> controlSelected,
                                    double segmentPadding)
{
    SegmentLook look;
    // The design's primary label on the primary tint and its 40 % and 60 % greys fail the
    // kit's text contrast; the tint's soft content and the secondary text role take them.
    const std::optional<QColor> given = optionalColor(option.selectedColor())
                                            ? optionalColor(option.selectedColor())
                                            : controlSelected;
    if (selected)
        look.contentColor = given.value_or(palette.primarySoftContent);
    else
        look.contentColor = optionalColor(option.color()).value_or(palette.text80);

    look.hasLabel = !option.label().isEmpty();
    look.hasIcon = option.icon() != nullptr;
    const QVariant badgeText = option.badgeText();
    const bool hasBadgeText = badgeText.isValid() && !badgeText.isNull();
    const QVariant countValue = option.count();
    // A missing count becomes 0, which shows no badge, just like a count of 0 or less.
    const int count = countValue.isValid() && !countValue.isNull() ? countValue.toInt() : 0;
    const QVariant variantValue = option.badgeVariant();
    const bool hasVariant = variantValue.isValid() && !variantValue.isNull();
    const int variant = hasVariant ? variantValue.toInt() : int(ColorRole::Secondary);
    // Badge text wins over the count, and badgeCount then stays 0. The option's own variant shows
    // only while the segment is selected.
    if (hasBadgeText) {
        look.hasBadge = true;
        look.badgeLabel = badgeText.toString();
        look.badgeStyle = AppBadgeLook::Filled;
        look.badgeVariant = selected ? variant : int(ColorRole::Secondary);
    } else if (count >= 1) {
        look.hasBadge = true;
        look.badgeCount = count;
        look.badgeStyle = selected ? AppBadgeLook::Filled : AppBadgeLook::Soft;
        // An explicit variant wins in both states. Without one, an unselected prominent option
        // with count 3 gets a Soft Primary badge, and a Secondary one once selected.
        look.badgeVariant = hasVariant           ? variant
                            : selected           ? int(ColorRole::Secondary)
                            : option.prominent() ? int(ColorRole::Primary)
                                                 : int(ColorRole::Secondary);
    }
    // A selected segment with count 3 and no badge text gives "true_3_null".
    look.badgeKey =
        QStringLiteral("%1_%2_%3")
            .arg(selected ? QStringLiteral("true") : QStringLiteral("false"),
                 countValue.isValid() && !countValue.isNull() ? QString::number(countValue.toInt())
                                                              : QStringLiteral("null"),
                 hasBadgeText ? badgeText.toString() : QStringLiteral("null"));

    look.startPadding = segmentPadding;
    // A badge after a label sits 2 closer to the edge: padding 12 becomes 10, and 1 becomes 0
    // rather than negative.
    look.endPadding = !look.hasLabel  ? segmentPadding
                      : look.hasBadge ? std::max(0.0, segmentPadding - 2)
                                      : segmentPadding;
    // Without a label the spacing is 0, even with both icon and badge.
    look.spacing = look.hasLabel && (look.hasIcon || look.hasBadge) ? 4 : 0;
    return look;
}

SegmentLook AppSegmentLook::look(const AppColors &palette, AppSegmentOption *option, bool selected,
                                 const QVariant &controlSelected, double segmentPadding) const
{
    // A null option yields a default look with no label, icon or badge.
    if (!option)
        return {};
    return lookFor(palette, *option, selected, optionalColor(controlSelected), segmentPadding);
}

} // namespace vesk
