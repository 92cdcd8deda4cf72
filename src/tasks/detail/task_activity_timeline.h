#pragma once

#include "core/records/timestamp.h"
#include "projects/project_model.h"
#include "tasks/data/task_activity.h"
#include "tasks/data/task_attachment.h"
#include "tasks/data/task_board_column.h"
#include "tasks/data/task_item.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vesk {

// One part of an activity's sentence: a text, or a chip naming a list, a project, a checklist
// item or a file.
struct TaskActivityPart
{
    enum Kind
    {
        Text,
        ListChip,
        ProjectChip,
        ChecklistChip,
        FileChip,
    };
    Kind kind = Text;
    // The translation key of a text part; empty for the activity's own message.
    QString key{};
    // The text shown: the translated (and, where asked, full-stopped) text, or the chip's label.
    QString text{};
    // Project chip: the project found (its icon and colour drawn), and where a tap leads
    // (empty: no tap).
    bool projectFound = false;
    QString projectIcon{};
    QString projectColor{};
    QString linkTarget{};
    // Checklist chip.
    bool toggled = false;
    bool done = false;
    // File chip: the file's name as it stands (its icon follows the extension), and the
    // attachment a tap brings into view (empty: no tap).
    QString fileName{};
    QString attachmentId{};

    QVariantMap toVariant() const;
};

// The sentence of one activity: the row of the phrase table it came from (1 to 11), its parts
// in reading order, and the values line under a message that fits no kind.
struct TaskActivityPhrase
{
    int row = 11;
    QList<TaskActivityPart> parts{};
    QList<TaskActivityPart> values{};
};

// What an activity is about, recovered from whichever field carries it.
struct TaskActivityKinds
{
    bool projectChange = false;
    bool attachment = false;
    bool comment = false;
    bool checklist = false;
    bool checklistToggle = false;
    bool checklistDelete = false;
    bool checklistAdd = false;
    bool listChange = false;
    bool createdInProject = false;
    bool created = false;
};

// The history of a task as a timeline: newest first, a day header where the day changes, and
// one sentence per entry, classified by a fixed cascade of tests on the activity's type,
// message, values and metadata (the server writes most messages as Persian sentences).
class TaskActivityTimeline
{
public:
    struct Inputs
    {
        TaskItem task{};
        // The files of the page of files, in group order.
        QList<TaskAttachment> attachments{};
        QList<TaskBoardColumn> lists{};
        QList<ProjectModel> projects{};
        std::function<QString(const QString &)> translate{};
    };

    explicit TaskActivityTimeline(Inputs inputs);

    TaskActivityKinds kinds(const TaskActivity &activity) const;
    TaskActivityPhrase phrase(const TaskActivity &activity) const;

    // The task's activities, newest first (undated ones last).
    static QList<TaskActivity> ordered(const QList<TaskActivity> &activities);
    static bool compareActivitiesNewestFirst(const TaskActivity &a, const TaskActivity &b);
    // Whether an entry gets a day header, given the previous entry's time (none for the first
    // entry: pass `isFirst`).
    static bool startsNewActivityDay(const std::optional<Timestamp> &createdAt,
                                     const std::optional<Timestamp> &previous, bool isFirst);
    static bool looksLikeUuid(const QString &value);
    static QString withFullStop(const QString &text);
    // The first run between « », "" or [ ] in the message.
    static QString quotedName(const QString &message);

private:
    struct Resolved
    {
        std::optional<ProjectModel> project;
        std::optional<TaskAttachment> attachment;
        QString fileName;
        QString checklistTitle;
        bool done = false;
    };
    Resolved resolve(const TaskActivity &activity) const;
    TaskActivityKinds kindsOf(const TaskActivity &activity, const Resolved &resolved) const;
    TaskActivityPart text(const char *key, bool fullStop) const;
    TaskActivityPart listChip(const QString &value) const;
    TaskActivityPart projectChip(const QString &value,
                                 const std::optional<ProjectModel> &given) const;

    Inputs inputs_;
};

} // namespace vesk
