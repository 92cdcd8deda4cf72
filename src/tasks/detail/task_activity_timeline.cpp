#include "task_activity_timeline.h"

#include "core/locale/bidi_text.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>

namespace vesk {

namespace {

// The metadata value under `key` in its text form; nothing for a missing or null key.
QString meta(const QJsonObject &metadata, const char *key)
{
    const QJsonValue value = metadata.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble())
        return value.toVariant().toString();
    return {};
}

QString firstOf(const QJsonObject &metadata, const char *key, const char *otherKey)
{
    const QString value = meta(metadata, key);
    return value.isEmpty() ? meta(metadata, otherKey) : value;
}

bool has(const QJsonObject &metadata, const char *key)
{
    return metadata.contains(QLatin1String(key));
}

bool oneOf(const QString &value, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&value](const char *word) { return value == QLatin1String(word); });
}

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    return std::any_of(parts.begin(), parts.end(), [&text](const char *part) {
        return text.contains(QString::fromUtf8(part));
    });
}

// The Persian words for "checklist" and "the attachments" are joined by a zero-width
// non-joiner; "project" in its bound form ends with a hamza above.
const char *const kChecklistWord = "چک\u200Cلیست";
const char *const kChecklistItemWords = "مورد چک\u200Cلیست";

QDateTime sortTime(const TaskActivity &activity)
{
    static const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
    return activity.createdAt ? activity.createdAt->toDateTime() : epoch;
}

} // namespace

QVariantMap TaskActivityPart::toVariant() const
{
    static const char *const kinds[] = {"text", "list", "project", "checklist", "file"};
    return {{QStringLiteral("kind"), QString::fromLatin1(kinds[kind])},
            {QStringLiteral("key"), key},
            {QStringLiteral("text"), text},
            {QStringLiteral("projectFound"), projectFound},
            {QStringLiteral("projectIcon"), projectIcon},
            {QStringLiteral("projectColor"), projectColor},
            {QStringLiteral("linkTarget"), linkTarget},
            {QStringLiteral("toggled"), toggled},
            {QStringLiteral("done"), done},
            {QStringLiteral("fileName"), fileName},
            {QStringLiteral("attachmentId"), attachmentId}};
}

TaskActivityTimeline::TaskActivityTimeline(Inputs inputs) : inputs_(std::move(inputs))
{
    if (!inputs_.translate)
        inputs_.translate = [](const QString &key) { return key; };
}

bool TaskActivityTimeline::compareActivitiesNewestFirst(const TaskActivity &a,
                                                        const TaskActivity &b)
{
    return sortTime(b) < sortTime(a);
}

QList<TaskActivity> TaskActivityTimeline::ordered(const QList<TaskActivity> &activities)
{
    QList<TaskActivity> copy = activities;
    std::stable_sort(copy.begin(), copy.end(), &TaskActivityTimeline::compareActivitiesNewestFirst);
    return copy;
}

bool TaskActivityTimeline::startsNewActivityDay(const std::optional<Timestamp> &createdAt,
                                                const std::optional<Timestamp> &previous,
                                                bool isFirst)
{
    if (!createdAt)
        return false;
    if (isFirst || !previous)
        return true;
    // The timestamps' own date fields, without a zone conversion.
    return createdAt->date() != previous->date();
}

bool TaskActivityTimeline::looksLikeUuid(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F-]{32,36}$"));
    return pattern.match(value).hasMatch();
}

QString TaskActivityTimeline::withFullStop(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(QLatin1Char('.')) ? trimmed : trimmed + QLatin1Char('.');
}

QString TaskActivityTimeline::quotedName(const QString &message)
{
    static const QRegularExpression pattern(QString::fromUtf8("[«\"\\[]([^»\"\\]]+)[»\"\\]]"));
    const QRegularExpressionMatch match = pattern.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

TaskActivityTimeline::Resolved TaskActivityTimeline::resolve(const TaskActivity &activity) const
{
    const QJsonObject &d = activity.metadata;
    const QString &t = activity.activityType;
    const QString &m = activity.message;
    const QString &o = activity.oldValue;
    const QString &n = activity.newValue;
    Resolved r;

    QString projectId = meta(d, "project_id");
    if (projectId.isEmpty())
        projectId = inputs_.task.projectId.value_or(QString());
    if (!projectId.isEmpty())
        for (const ProjectModel &project : inputs_.projects)
            if (project.id == projectId) {
                r.project = project;
                break;
            }

    const QString attachmentId = firstOf(d, "attachment_id", "file_id");
    for (const TaskAttachment &file : inputs_.attachments)
        if ((!attachmentId.isEmpty() && file.id == attachmentId) ||
            (!file.fileName.isEmpty() && (file.fileName == n || file.fileName == o))) {
            r.attachment = file;
            break;
        }

    const QString quoted = quotedName(m).trimmed();
    QString name = firstOf(d, "file_name", "filename");
    if (name.isEmpty() && r.attachment)
        name = r.attachment->fileName;
    if (name.isEmpty())
        name = !n.isEmpty() ? n : o;
    name = name.trimmed();
    if (name.isEmpty() &&
        (containsAny(m, {"پیوست", "فایل"}) || t.contains(QLatin1String("attach")) ||
         t.contains(QLatin1String("file")))) {
        if (!quoted.isEmpty()) {
            name = quoted;
        } else {
            static const QRegularExpression sentence(QString::fromUtf8(
                "(?:فایل(?:\\s+پیوست)?|پیوست)\\s+([^\\s]+)\\s+(?:به پیوست\u200Cهای وظیفه\\s+)?"
                "اضافه شد"));
            const QRegularExpressionMatch match = sentence.match(m);
            if (match.hasMatch())
                name = match.captured(1).trimmed();
        }
    }
    r.fileName = name;

    std::optional<TaskChecklistItem> item;
    const QString itemId = firstOf(d, "checklist_item_id", "item_id");
    if (inputs_.task.checklist && !itemId.isEmpty())
        for (const TaskChecklistItem &candidate : *inputs_.task.checklist)
            if (candidate.id == itemId) {
                item = candidate;
                break;
            }
    QString title = firstOf(d, "title", "item_title");
    if (title.isEmpty() && item)
        title = item->title;
    if (title.isEmpty())
        title = quoted;
    if (title.isEmpty())
        title = !n.isEmpty() ? n : o;
    r.checklistTitle = title.trimmed();

    const QJsonValue isDone = d.value(QStringLiteral("is_done"));
    r.done =
        isDone.isBool() ? isDone.toBool() : oneOf(n.toLower(), {"true", "1", "done", "completed"});
    return r;
}

TaskActivityKinds TaskActivityTimeline::kindsOf(const TaskActivity &activity,
                                                const Resolved &r) const
{
    const QJsonObject &d = activity.metadata;
    const QString &t = activity.activityType;
    const QString &m = activity.message;
    const QString lowerM = m.toLower();
    const QString lowerN = activity.newValue.toLower();
    const auto typeHas = [&t](const char *part) { return t.contains(QLatin1String(part)); };
    TaskActivityKinds k;

    k.projectChange =
        (typeHas("project") || containsAny(m, {"پروژه\u0654 وظیفه", "پروژه وظیفه"})) &&
        t != QLatin1String("created");
    k.attachment = r.attachment || typeHas("attach") || typeHas("file") ||
                   containsAny(m, {"پیوست", "فایل"}) || has(d, "attachment_id") ||
                   has(d, "file_id");
    k.comment = oneOf(t, {"comment", "comment_added", "comment_created", "report", "report_added",
                          "report_created"}) ||
                typeHas("comment") || typeHas("report") ||
                containsAny(m, {"نظر جدید ثبت شد", "ثبت نظر", "نظر جدید"}) ||
                (containsAny(m, {"نظر"}) && containsAny(m, {"ثبت"})) ||
                lowerM.contains(QLatin1String("new comment")) ||
                lowerM.contains(QLatin1String("comment added"));
    const bool itemKeys = has(d, "checklist_item_id") || has(d, "item_id");
    k.checklist = !k.projectChange && !k.attachment && !k.comment &&
                  (typeHas("checklist") || t == QLatin1String("check") ||
                   containsAny(m, {kChecklistWord, kChecklistItemWords}) || itemKeys);
    if (k.checklist) {
        k.checklistToggle = typeHas("toggle") || typeHas("complet") || containsAny(m, {"تیک"}) ||
                            (typeHas("check") && oneOf(lowerN, {"true", "false", "1", "0"}));
        k.checklistDelete = !k.checklistToggle &&
                            (typeHas("delete") || typeHas("remov") || containsAny(m, {"حذف"}));
        k.checklistAdd =
            !k.checklistToggle && !k.checklistDelete &&
            (typeHas("add") || typeHas("create") || oneOf(t, {"checklist", "checklist_item"}) ||
             containsAny(m, {"اضافه شد", kChecklistItemWords}) || itemKeys);
    }
    k.listChange = oneOf(t, {"moved", "status_changed", "column_changed"}) || typeHas("column") ||
                   containsAny(m, {"لیست تخته"});
    const bool createdWords =
        t == QLatin1String("created") || containsAny(m, {"ایجاد کرد", "ایجاد شد"});
    k.createdInProject = createdWords && r.project.has_value();
    k.created = !r.project && (createdWords || lowerM.contains(QLatin1String("task created")) ||
                               lowerM.contains(QLatin1String("created task")));
    return k;
}

TaskActivityKinds TaskActivityTimeline::kinds(const TaskActivity &activity) const
{
    return kindsOf(activity, resolve(activity));
}

TaskActivityPart TaskActivityTimeline::text(const char *key, bool fullStop) const
{
    const QString k = QString::fromLatin1(key);
    const QString translated = inputs_.translate(k);
    return TaskActivityPart{.kind = TaskActivityPart::Text,
                            .key = k,
                            .text = fullStop ? withFullStop(translated) : translated};
}

TaskActivityPart TaskActivityTimeline::listChip(const QString &value) const
{
    QString label = value;
    for (const TaskBoardColumn &list : inputs_.lists)
        if (list.id == value || list.title == value) {
            label = list.title;
            break;
        }
    return TaskActivityPart{.kind = TaskActivityPart::ListChip, .text = isolatedText(label)};
}

TaskActivityPart TaskActivityTimeline::projectChip(const QString &rawValue,
                                                   const std::optional<ProjectModel> &given) const
{
    const QString value = rawValue.trimmed();
    std::optional<ProjectModel> project = given;
    if (!project)
        for (const ProjectModel &candidate : inputs_.projects)
            if (candidate.id == value || candidate.name.trimmed().toLower() == value.toLower()) {
                project = candidate;
                break;
            }
    TaskActivityPart part{.kind = TaskActivityPart::ProjectChip};
    if (project) {
        part.text = isolatedText(project->name);
        part.projectFound = true;
        part.projectIcon = project->icon.value_or(QString());
        part.projectColor = project->color ? project->color->name() : QString();
        part.linkTarget = project->id;
    } else {
        part.text = isolatedText(value);
        part.linkTarget = looksLikeUuid(value) ? value : QString();
    }
    return part;
}

TaskActivityPhrase TaskActivityTimeline::phrase(const TaskActivity &activity) const
{
    const Resolved r = resolve(activity);
    const TaskActivityKinds k = kindsOf(activity, r);
    const QString &o = activity.oldValue;
    const QString &n = activity.newValue;
    TaskActivityPhrase p;
    auto &parts = p.parts;

    if (k.projectChange) {
        p.row = 1;
        parts.append(text("tasks.activity_project_from", false));
        if (!o.isEmpty())
            parts.append(projectChip(o, std::nullopt));
        parts.append(text("tasks.activity_project_to", false));
        if (!n.isEmpty())
            parts.append(projectChip(n, std::nullopt));
        parts.append(text("tasks.activity_project_suffix", true));
    } else if (k.attachment && (!r.fileName.isEmpty() || r.attachment)) {
        p.row = 2;
        parts.append(text("tasks.activity_file_prefix", false));
        const QString fileName = r.attachment ? r.attachment->fileName : r.fileName;
        parts.append(TaskActivityPart{.kind = TaskActivityPart::FileChip,
                                      .text = isolatedText(fileName),
                                      .fileName = fileName,
                                      .attachmentId = r.attachment ? r.attachment->id : QString()});
        parts.append(text("tasks.activity_file_suffix", true));
    } else if (k.checklistAdd && !r.checklistTitle.isEmpty()) {
        p.row = 3;
        parts.append(text("tasks.activity_checklist_item_prefix", false));
        parts.append(TaskActivityPart{.kind = TaskActivityPart::ChecklistChip,
                                      .text = isolatedText(r.checklistTitle)});
        parts.append(text("tasks.activity_checklist_add_suffix", true));
    } else if (k.checklistDelete && !r.checklistTitle.isEmpty()) {
        p.row = 4;
        parts.append(text("tasks.activity_checklist_item_prefix", false));
        parts.append(TaskActivityPart{.kind = TaskActivityPart::ChecklistChip,
                                      .text = isolatedText(r.checklistTitle)});
        parts.append(text("tasks.activity_checklist_delete_suffix", true));
    } else if (k.checklistToggle) {
        p.row = 5;
        parts.append(text("tasks.activity_checklist_item_prefix", false));
        parts.append(TaskActivityPart{.kind = TaskActivityPart::ChecklistChip,
                                      .text = isolatedText(r.checklistTitle),
                                      .toggled = true,
                                      .done = r.done});
        parts.append(
            text(r.done ? "tasks.activity_checklist_checked" : "tasks.activity_checklist_unchecked",
                 true));
    } else if (k.listChange && (!o.isEmpty() || !n.isEmpty())) {
        p.row = 6;
        if (!o.isEmpty()) {
            parts.append(text("tasks.activity_board_list_from", false));
            parts.append(listChip(o));
            if (!n.isEmpty())
                parts.append(text("tasks.activity_project_to", false));
        } else {
            parts.append(text("tasks.activity_board_list_to_only", false));
        }
        if (!n.isEmpty())
            parts.append(listChip(n));
        parts.append(text("tasks.activity_project_suffix", true));
    } else if (k.listChange) {
        p.row = 7;
        parts.append(text("tasks.board_list_changed", false));
    } else if (k.createdInProject) {
        p.row = 8;
        parts.append(text("tasks.activity_created_prefix", false));
        parts.append(projectChip(r.project->name, r.project));
        parts.append(text("tasks.activity_created_suffix", true));
    } else if (k.created) {
        p.row = 9;
        parts.append(text("tasks.task_created_activity", true));
    } else if (k.comment) {
        p.row = 10;
        parts.append(text("tasks.activity_comment_added", true));
    } else {
        p.row = 11;
        const QString &m = activity.message;
        // The server's own sentence: isolated, so that a name inside it cannot reorder the
        // rest, with the full stop outside the isolate.
        parts.append(TaskActivityPart{.kind = TaskActivityPart::Text,
                                      .text = m.trimmed().endsWith(QLatin1Char('.'))
                                                  ? isolatedText(m)
                                                  : isolatedText(m) + QLatin1Char('.')});
        const bool anyKind = k.projectChange || k.attachment || k.comment || k.checklistToggle ||
                             k.checklistDelete || k.checklistAdd || k.listChange ||
                             k.createdInProject || k.created;
        if (!anyKind) {
            if (!o.isEmpty())
                p.values.append(listChip(o));
            if (!n.isEmpty())
                p.values.append(listChip(n));
        }
    }
    return p;
}

} // namespace vesk
