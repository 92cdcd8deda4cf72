/*
 * Holds the preset labels and maps a letter's label text to one of them, or to a label made on the
 * spot for other text.
 */
#include "mail_labels.h"

namespace vesk {

const QList<TaskLabel> &mailLabels()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<TaskLabel> labels{
        {QStringLiteral("urgent"), QStringLiteral("فوری"), QStringLiteral("error")},
        {QStringLiteral("financial"), QStringLiteral("مالی"), QStringLiteral("success")},
        {QStringLiteral("contract"), QStringLiteral("قرارداد"), QStringLiteral("primary")},
        {QStringLiteral("administrative"), QStringLiteral("اداری"), QStringLiteral("info")},
        {QStringLiteral("follow-up"), QStringLiteral("پیگیری"), QStringLiteral("warning")},
        {QStringLiteral("confidential"), QStringLiteral("محرمانه"), QStringLiteral("secondary")},
    };
    return labels;
}

std::optional<TaskLabel> mailLabelFor(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    // Compares titles exactly, not ids: "urgent" misses the preset and becomes a label of its own
    // with the info role.
    for (const TaskLabel &label : mailLabels())
        if (label.title == name)
            return label;
    return TaskLabel{name, name, QStringLiteral("info")};
}

} // namespace vesk
