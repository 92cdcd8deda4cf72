/*
 * Holds private copies of the tags and the chosen identifiers, filters the tags by the search and
 * reports changes through signals. The property setters fill each copy once; begin() overwrites
 * both and leaves the guards set, so later property updates are ignored. Creating is a round trip:
 * createFromSearch() only emits a request, and the list and the choice change when created()
 * receives the tag.
 */
#include "label_picker_state.h"

namespace vesk {

namespace {

QString titleOf(const QVariant &tag)
{
    return tag.toMap().value(QStringLiteral("title")).toString();
}

} // namespace

void LabelPickerState::setTags(const QVariantList &tags)
{
    // An empty list does not use up the one chance, so tags that arrive late are still taken.
    if (tagsTaken_ || tags.isEmpty())
        return;
    tagsTaken_ = true;
    tags_ = tags;
    Q_EMIT shownChanged();
}

void LabelPickerState::setSelectedLabels(const QStringList &ids)
{
    // Here an empty list does count as the first value, unlike in setTags().
    if (chosenTaken_)
        return;
    chosenTaken_ = true;
    chosen_ = ids;
    Q_EMIT selectionChanged();
}

void LabelPickerState::begin(const QVariantList &tags, const QStringList &selectedIds)
{
    tagsTaken_ = true;
    chosenTaken_ = true;
    tags_ = tags;
    chosen_ = selectedIds;
    searchText_.clear();
    Q_EMIT shownChanged();
    Q_EMIT selectionChanged();
}

void LabelPickerState::setSearchText(const QString &text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT shownChanged();
}

QVariantList LabelPickerState::shownTags() const
{
    const QString search = searchText_.trimmed().toLower();
    if (search.isEmpty())
        return tags_;
    QVariantList shown;
    for (const QVariant &tag : tags_)
        if (titleOf(tag).toLower().contains(search))
            shown.append(tag);
    return shown;
}

bool LabelPickerState::hasExactTag() const
{
    const QString search = searchText_.trimmed();
    for (const QVariant &tag : tags_)
        if (titleOf(tag).compare(search, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool LabelPickerState::showsCreateRow() const
{
    return manage_ && !searchText_.trimmed().isEmpty() && !hasExactTag();
}

QString LabelPickerState::createRowText() const
{
    return createCaption_ + QStringLiteral(" «") + searchText_.trimmed() + QStringLiteral("»");
}

void LabelPickerState::toggle(const QString &id)
{
    // With single selection and [a] chosen, tapping b gives [b], and tapping b again gives an
    // empty choice.
    if (!chosen_.removeOne(id)) {
        if (singleSelection_)
            chosen_.clear();
        chosen_.append(id);
    }
    Q_EMIT selectionChanged();
    Q_EMIT toggled(id);
}

bool LabelPickerState::createFromSearch()
{
    const QString title = searchText_.trimmed();
    if (title.isEmpty())
        return false;
    Q_EMIT createRequested(title, kNewTagColor);
    return true;
}

void LabelPickerState::created(const QVariant &tag)
{
    const QString id = tag.toMap().value(QStringLiteral("id")).toString();
    // A value that is not a map converts to an empty one, so it ends here too.
    if (id.isEmpty())
        return;
    // Keeps a later first setTags() from overwriting the list that now holds the new tag.
    tagsTaken_ = true;
    tags_.append(tag.toMap());
    if (singleSelection_)
        chosen_.clear();
    if (!chosen_.contains(id))
        chosen_.append(id);
    // Cleared before the signals, so that listeners already see the full list with the new tag in
    // it.
    searchText_.clear();
    Q_EMIT shownChanged();
    Q_EMIT selectionChanged();
    Q_EMIT toggled(id);
}

} // namespace vesk
