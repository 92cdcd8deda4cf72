/*
 * Holds what the mention menu shows and turns keys and choices into signals. filterProjects()
 * works the list out afresh from the projects and filter texts at each call, and highlightIndex_
 * counts rows of that filtered list, so a changed filter puts it back to 0. The two text functions
 * at the end use no state.
 */
#include "ai_mention_menu_state.h"

#include <QVariantMap>

namespace vesk {

namespace {

qsizetype lastTrigger(const QString &text)
{
    // The later of the two, or -1 when neither occurs: "a@b#c" gives 3.
    return std::max(text.lastIndexOf(u'@'), text.lastIndexOf(u'#'));
}

} // namespace

void AiMentionMenuState::setMode(Mode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    highlightIndex_ = 0;
    Q_EMIT modeChanged();
    Q_EMIT listChanged();
    // With a query already typed, no focus is asked for.
    if (mode_ == ProjectPicker && query_.isEmpty())
        Q_EMIT searchFocusRequested();
}

void AiMentionMenuState::setProjects(const QVariantList &projects)
{
    if (projects == projects_)
        return;
    projects_ = projects;
    Q_EMIT listChanged();
}

void AiMentionMenuState::setQuery(const QString &query)
{
    if (query == query_)
        return;
    query_ = query;
    highlightIndex_ = 0;
    Q_EMIT listChanged();
}

void AiMentionMenuState::setSearchText(const QString &text)
{
    // The same text still goes through when the highlight has moved, and brings it back to the
    // first row.
    if (text == searchText_ && highlightIndex_ == 0)
        return;
    searchText_ = text;
    highlightIndex_ = 0;
    Q_EMIT listChanged();
}

QVariantList AiMentionMenuState::filterProjects() const
{
    // The choice comes before the trim, so a search text of blanks alone sets the query aside and
    // lists every project.
    const QString needle = (searchText_.isEmpty() ? query_ : searchText_).trimmed().toLower();
    if (needle.isEmpty())
        return projects_;
    QVariantList kept;
    for (const QVariant &project : projects_)
        if (project.toMap().value(QStringLiteral("title")).toString().toLower().contains(needle))
            kept.append(project);
    return kept;
}

bool AiMentionMenuState::handleKey(int key)
{
    const QVariantList filtered = filterProjects();
    const int count = int(filtered.size());
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (mode_ != ProjectPicker || count == 0)
            return false;
        // Up adds count - 1 instead of taking 1 away, which keeps the sum from going negative:
        // with 3 rows, Up from 0 gives 2 and Down from 2 gives 0.
        highlightIndex_ = (highlightIndex_ + (key == Qt::Key_Down ? 1 : count - 1)) % count;
        Q_EMIT listChanged();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // setProjects() leaves the highlight where it was, so it can lie past a shorter list; the
        // key then picks nothing but still counts as handled.
        if (mode_ == Actions)
            Q_EMIT projectActionRequested();
        else if (highlightIndex_ >= 0 && highlightIndex_ < count)
            Q_EMIT projectSelected(filtered.at(highlightIndex_));
        return true;
    case Qt::Key_Escape:
        Q_EMIT closeRequested();
        return true;
    default:
        return false;
    }
}

void AiMentionMenuState::choose(int index)
{
    const QVariantList filtered = filterProjects();
    if (index >= 0 && index < filtered.size())
        Q_EMIT projectSelected(filtered.at(index));
}

QString AiMentionMenuState::textForProjectPicker(const QString &text, const QString &tag)
{
    // "hi @pro" with the tag "@project:" becomes "hi @project:".
    const qsizetype trigger = lastTrigger(text);
    if (trigger >= 0)
        return text.left(trigger) + tag;
    if (text.isEmpty())
        return tag;
    return text + QLatin1Char(' ') + tag;
}

QString AiMentionMenuState::textWithoutMention(const QString &text, const QString &tag)
{
    QString rest = text;
    const qsizetype trigger = lastTrigger(rest);
    if (trigger >= 0) {
        rest.truncate(trigger);
        while (!rest.isEmpty() && rest.back().isSpace())
            rest.chop(1);
    }
    // The cut took only the last trigger and what follows; this takes tags standing earlier.
    // "@project: a #b" is cut to "@project: a" and ends as "a".
    for (const QString &mention : {tag, QStringLiteral("@project:"), QStringLiteral("@پروژه:"),
                                   QStringLiteral("#project:"), QStringLiteral("#پروژه:")})
        if (!mention.isEmpty())
            rest.remove(mention);
    return rest.trimmed();
}

} // namespace vesk
