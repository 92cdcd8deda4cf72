/*
 * Turns a mailbox selection into the parameters of a list request, and parameters into the text
 * that tells stored responses apart. toQueryParameters fixes the order (folder, page, page size,
 * then the optional filters) and mailQueryText keeps that order, so equal queries give equal text.
 * The unread folder goes out as the inbox, so both give the same text for the same page and
 * filters.
 */
#include "mailbox_query.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vesk {

QString letterFolderName(LetterFolderModel folder)
{
    switch (folder) {
    case LetterFolderModel::unread:
        return QStringLiteral("unread");
    case LetterFolderModel::inbox:
        return QStringLiteral("inbox");
    case LetterFolderModel::outbox:
        return QStringLiteral("outbox");
    case LetterFolderModel::paraf:
        return QStringLiteral("paraf");
    case LetterFolderModel::archived:
        return QStringLiteral("archived");
    }
    return QStringLiteral("inbox");
}

QString letterFolderWireValue(LetterFolderModel folder)
{
    return folder == LetterFolderModel::unread ? QStringLiteral("inbox") : letterFolderName(folder);
}

QString mailQueryText(const MailQueryParameters &parameters)
{
    // Each key and value is written by the JSON writer (as the only item of an array, whose
    // brackets are then cut off), so escapes and number forms are the writer's own.
    const auto compact = [](const QJsonValue &value) {
        // A bare value cannot be a JSON document, hence the array: inbox is written as ["inbox"],
        // 9 bytes, and the middle 7 are kept.
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    };
    QString text = QStringLiteral("{");
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += compact(parameters[i].first) + QLatin1Char(':') + compact(parameters[i].second);
    }
    return text + QLatin1Char('}');
}

MailboxQuery MailboxQuery::copyWith(std::optional<LetterFolderModel> newFolder,
                                    std::optional<QString> newSearch) const
{
    // An argument left out keeps the current value, while an empty search text that is passed
    // clears the search.
    return {newFolder.value_or(folder), newSearch.value_or(search), QString()};
}

MailQueryParameters MailboxQuery::toQueryParameters(int page) const
{
    MailQueryParameters parameters{{QStringLiteral("folder"), letterFolderWireValue(folder)},
                                   {QStringLiteral("page"), page},
                                   {QStringLiteral("page_size"), kPageSize}};
    // A search of spaces alone adds no parameter, so it asks for the same list as no search.
    if (const QString q = search.trimmed(); !q.isEmpty())
        parameters.append({QStringLiteral("q"), q});
    if (const QString l = label.trimmed(); !l.isEmpty())
        parameters.append({QStringLiteral("label"), l});
    return parameters;
}

} // namespace vesk
