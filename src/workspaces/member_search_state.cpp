/*
 * Carries an edit of the field through to rows: textChanged reaches followText(), which stores the
 * query and restarts debounce_; the timer calls search(), which asks the directory, and land()
 * filters the answer through MemberExclusion and stores it. generation_ and request_ tie these
 * steps together, since a step that makes a running search obsolete moves the first and cancels
 * the second. The private setters emit just on a real change, and content_ is derived again by
 * refreshContent() whenever results_, loading_ or searched_ change.
 */
#include "workspaces/member_search_state.h"

#include "core/network/cancel_token.h"
#include "workspaces/member_exclusion.h"

#include <QCoro/QCoroTask>

namespace vesk {

MemberSearchState::MemberSearchState(QObject *parent) : QObject(parent)
{
    debounce_.setSingleShot(true);
    debounce_.setInterval(kDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, [this] { search(pendingQuery_); });
}

MemberSearchState::~MemberSearchState()
{
    // Moves first, so that an answer set off by the cancel below no longer matches in land().
    ++generation_;
    debounce_.stop();
    cancelRequest();
}

void MemberSearchState::cancelRequest()
{
    if (request_)
        request_->cancel();
    // Drops the token so that the next search starts with one of its own that is not cancelled
    // yet.
    request_.reset();
}

void MemberSearchState::setDirectory(PeopleDirectory *directory)
{
    if (directory_ == directory)
        return;
    directory_ = directory;
    emit directoryChanged();
}

void MemberSearchState::setController(AppTextController *controller)
{
    if (controller_ == controller)
        return;
    // Cuts the old field's signal alone. The new field's text is not read here, so nothing is
    // searched until it changes.
    disconnect(textListener_);
    controller_ = controller;
    if (controller_)
        textListener_ = connect(controller_, &AppTextController::textChanged, this,
                                &MemberSearchState::followText);
    emit controllerChanged();
}

void MemberSearchState::setWorkspaceId(const QString &workspaceId)
{
    if (workspaceId_ == workspaceId)
        return;
    workspaceId_ = workspaceId;
    emit workspaceIdChanged();
}

// Filters the rows already held, without a new search: somebody taken off the exclusions comes
// back only with a later answer.
void MemberSearchState::setExcludedIdentifiers(const QStringList &entries)
{
    if (excluded_ == entries)
        return;
    excluded_ = entries;
    emit excludedIdentifiersChanged();
    if (results_.isEmpty())
        return;
    const QList<UserLookupResult> kept = MemberExclusion::without(results_, excluded_);
    if (kept.size() != results_.size()) {
        // The highlight keeps its position, not its person. With five rows and index 4
        // highlighted, losing two rows leaves three, so it goes back to 0; with no rows left it is
        // -1.
        int highlighted = highlighted_;
        if (highlighted >= kept.size())
            highlighted = kept.isEmpty() ? -1 : 0;
        setResults(kept, highlighted);
    }
    // After a search that lost its last row the list stays as it is, and content() turns to
    // NoPeople.
    if (!results_.isEmpty() || searched_)
        return;
    setListShown(false);
}

void MemberSearchState::setFocused(bool focused)
{
    if (focused_ == focused)
        return;
    focused_ = focused;
    emit focusedChanged();
    if (focused_) {
        // Coming back to the field reopens rows that are still held, but not while the field holds
        // the text of a pick.
        if (!results_.isEmpty() && selectedText_.isEmpty())
            setListShown(true);
        return;
    }
    // A click on a row moves the focus away from the field before the row takes the click:
    // the list goes only if the field is still without focus a moment later.
    QTimer::singleShot(0, this, [this] {
        if (!focused_)
            setListShown(false);
    });
}

MemberSearchState::Content MemberSearchState::content() const
{
    return content_;
}

QVariantList MemberSearchState::people() const
{
    QVariantList people;
    for (const UserLookupResult &person : results_)
        people.append(QVariant::fromValue(person));
    return people;
}

// An index outside the rows gives a default-made person, so a caller with an outdated index reads
// nothing out of range.
UserLookupResult MemberSearchState::resultAt(int index) const
{
    if (index < 0 || index >= results_.size())
        return {};
    return results_.at(index);
}

bool MemberSearchState::handleKey(int key)
{
    if (!listShown_)
        return false;
    if (key == Qt::Key_Escape) {
        setListShown(false);
        return false;
    }
    const int count = resultCount();
    if (count == 0)
        return false;
    switch (key) {
    case Qt::Key_Down:
        // Wraps at both ends. With three rows, Down goes from -1 to 0 and from 2 to 0; Up goes
        // from -1 or 0 to 2.
        setHighlighted(highlighted_ < 0 ? 0 : (highlighted_ + 1) % count);
        return true;
    case Qt::Key_Up:
        setHighlighted(highlighted_ <= 0 ? count - 1 : highlighted_ - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (highlighted_ < 0 || highlighted_ >= count)
            return false;
        pick(highlighted_);
        return true;
    default:
        return false;
    }
}

void MemberSearchState::pick(int index)
{
    // picking_ stops a listener of the signals sent below from starting a second pick inside this
    // one.
    if (picking_ || index < 0 || index >= results_.size())
        return;
    picking_ = true;
    // Ends both the waiting and the running search, so that no late answer reopens the list over
    // the picked text.
    debounce_.stop();
    ++generation_;
    cancelRequest();
    // A copy, because clearResults() empties results_ before the person is sent with picked().
    const UserLookupResult person = results_.at(index);
    // Needs the field's text from before setText(), since its leading "@" decides between handle
    // and name.
    const QString text = pickedText(controller_ ? controller_->text() : QString(), person);
    // Must be set before setText(), whose textChanged runs followText() at once and compares
    // against it.
    selectedText_ = text;
    if (controller_)
        controller_->setText(text);
    clearResults();
    setListShown(false);
    emit picked(person, text);
    picking_ = false;
}

QString MemberSearchState::pickedText(const QString &fieldText, const UserLookupResult &person)
{
    const QString handle = person.handle();
    // Spaces in front do not hide the "@": " @al" still asks for the handle.
    if (fieldText.trimmed().startsWith(QLatin1Char('@')) && !handle.isEmpty())
        return handle;
    return person.displayName();
}

void MemberSearchState::followText()
{
    const QString text = controller_ ? controller_->text().trimmed() : QString();
    if (!selectedText_.isEmpty()) {
        if (text == selectedText_)
            return;
        // The first edit that differs from the picked text ends its special case, and searching
        // works as usual again.
        selectedText_.clear();
    }
    if (text.size() >= kMinimumQuery) {
        // Each edit restarts the timer: edits at 0, 200 and 450 ms give one search at 750 ms, with
        // the last text. An earlier request keeps running meanwhile, until search() cancels it.
        pendingQuery_ = text;
        debounce_.start();
        return;
    }
    // Too short to search: an answer under way must not bring rows back after the field was
    // cleared.
    ++generation_;
    debounce_.stop();
    cancelRequest();
    pendingQuery_.clear();
    clearResults();
    setListShown(false);
}

void MemberSearchState::search(const QString &query)
{
    const quint64 generation = ++generation_;
    cancelRequest();
    request_ = std::make_shared<CancelToken>();
    // A list already open shows placeholders meanwhile; a closed one waits for the answer.
    setLoading(true);
    // Follows setLoading(true), because with no rows and loading_ still false this would announce
    // NoPeople for a moment.
    setSearched(true);
    if (!directory_) {
        land(generation, std::nullopt);
        return;
    }
    QCoro::connect(directory_->find(workspaceId_, query, request_), this,
                   [this, generation](const std::optional<QList<UserLookupResult>> &found) {
                       land(generation, found);
                   });
}

void MemberSearchState::land(quint64 generation,
                             const std::optional<QList<UserLookupResult>> &found)
{
    // An older search ends here before it touches request_, which by now may belong to a newer
    // one.
    if (generation != generation_)
        return;
    request_.reset();
    // A failed search, or one without a directory, closes the list but leaves results_ as they
    // were.
    if (!found) {
        setLoading(false);
        setListShown(false);
        return;
    }
    const QList<UserLookupResult> kept = MemberExclusion::without(*found, excluded_);
    // Stored while loading_ is still true, so content() goes from Placeholders straight to Rows or
    // NoPeople.
    setResults(kept, kept.isEmpty() ? -1 : 0);
    setLoading(false);
    // Nobody to offer: the list closes ("no people found" is for a list that loses its rows
    // to new exclusions).
    setListShown(focused_ && !kept.isEmpty());
}

void MemberSearchState::clearResults()
{
    setResults({}, -1);
    setLoading(false);
    setSearched(false);
}

void MemberSearchState::setResults(const QList<UserLookupResult> &results, int highlighted)
{
    if (results_ != results) {
        results_ = results;
        emit resultsChanged();
    }
    // Set after the rows, so that listeners of the highlight already see the list it points into.
    setHighlighted(highlighted);
    refreshContent();
}

void MemberSearchState::refreshContent()
{
    // Loading wins over missing rows, and an empty list before any search counts as Rows, not
    // NoPeople.
    Content content = Rows;
    if (loading_)
        content = Placeholders;
    else if (results_.isEmpty() && searched_)
        content = NoPeople;
    if (content_ == content)
        return;
    content_ = content;
    emit contentChanged();
}

void MemberSearchState::setHighlighted(int index)
{
    if (highlighted_ == index)
        return;
    highlighted_ = index;
    emit highlightedIndexChanged();
}

void MemberSearchState::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit loadingChanged();
    refreshContent();
}

void MemberSearchState::setSearched(bool searched)
{
    if (searched_ == searched)
        return;
    searched_ = searched;
    emit searchedChanged();
    refreshContent();
}

void MemberSearchState::setListShown(bool shown)
{
    if (listShown_ == shown)
        return;
    listShown_ = shown;
    emit listShownChanged();
}

} // namespace vesk
