/*
 * Resolves a size, weight and language to the plain numbers and face a view draws.
 */
#include "text_styles.h"

#include "core/app/app_fonts.h"
#include "ui_kit/theme/typography.h"

namespace vesk {

ResolvedTextStyle TextStyles::textStyle(double size, int weight, const QString &language) const
{
    // Size 14 at weight 650 in "en" gives weight 600, since the Latin face takes whole hundreds.
    const AppTextStyle style = withLocaleFont(withFontWeight(textStyleForSize(size), weight),
                                              language.isEmpty() ? QStringLiteral("fa") : language);
    ResolvedTextStyle resolved;
    resolved.family = AppFonts::familyFor(style.family);
    resolved.pixelSize = style.fontSize;
    resolved.lineHeight = style.lineHeight();
    resolved.weight = styleWeight(style);
    return resolved;
}

} // namespace vesk
