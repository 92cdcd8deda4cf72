#include "app_text_field_rules.h"

#include "core/locale/persian_digits.h"
#include "text_input_formatters.h"
#include "ui_kit/looks/app_button_look.h"

namespace vesk {

namespace {

QString stripPrefixAndZeros(const QString &oldText, const QString &text)
{
    return PhoneNumberInputFormatter::formatEditUpdate(
               TextEditingValue::withCaret(oldText, int(oldText.size())),
               TextEditingValue::withCaret(text, int(text.size())))
        .text;
}

} // namespace

QString AppTextFieldRules::phoneText(const QString &oldText, const QString &newText, int maxLength)
{
    // The prefix is recognised before the digit filter (which would turn "+98" into "98"),
    // and the zeros once more after it, so that "+98 0912..." loses its zero too.
    QString text = stripPrefixAndZeros(oldText, newText);
    text.removeIf([](QChar c) { return digitValue(c) < 0; });
    text = stripPrefixAndZeros(oldText, text);
    if (maxLength > 0 && text.size() > maxLength)
        text.truncate(maxLength);
    return toLatinDigits(text);
}

QColor AppTextFieldRules::borderColor(const AppColors &p, const QVariant &given, bool hasError,
                                      bool enabled, bool focused, bool hovered) const
{
    if (const auto color = optionalColor(given))
        return *color;
    if (hasError)
        return p.error;
    if (!enabled)
        return p.text8;
    if (focused)
        return p.text40;
    if (hovered)
        return colorWithTone(p.text, 24);
    return p.border;
}

} // namespace vesk
