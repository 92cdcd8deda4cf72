#pragma once

#include "ui_kit/input/app_text_controller.h"
#include "workspaces/data/user_lookup_result.h"
#include "workspaces/people_directory.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <memory>

namespace vesk {

// The member search field's decisions: it follows the caller's text controller, searches
// 300 ms after the last edit of two or more characters, leaves out the people the caller
// already has, keeps the arrow-key highlight, decides when the floating list shows and what it
// shows, and writes a picked person into the field. Only the answer to the latest query is
// used: every new query, a shorter text, a pick and the state's end stop the request still
// under way, and an answer that comes anyway is dropped.
//
// The list opens only with an answer that names somebody; a search that starts while it shows
// turns its rows into placeholders until the answer comes.
//
// Nothing of what is typed is logged: it can be a phone number.
class MemberSearchState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        vesk::PeopleDirectory *directory READ directory WRITE setDirectory NOTIFY directoryChanged)
    Q_PROPERTY(vesk::AppTextController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(QString workspaceId READ workspaceId WRITE setWorkspaceId NOTIFY workspaceIdChanged)
    Q_PROPERTY(QStringList excludedIdentifiers READ excludedIdentifiers WRITE setExcludedIdentifiers
                   NOTIFY excludedIdentifiersChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)
    // The results as userLookupResult values, for the list's delegates.
    Q_PROPERTY(QVariantList people READ people NOTIFY resultsChanged)
    Q_PROPERTY(int highlightedIndex READ highlightedIndex NOTIFY highlightedIndexChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool searched READ searched NOTIFY searchedChanged)
    Q_PROPERTY(bool listShown READ listShown NOTIFY listShownChanged)
    Q_PROPERTY(Content content READ content NOTIFY contentChanged)

public:
    // What the floating list shows.
    enum Content
    {
        Placeholders,
        Rows,
        NoPeople
    };
    Q_ENUM(Content)

    static constexpr int kDebounceMs = 300;
    static constexpr int kMinimumQuery = 2;

    explicit MemberSearchState(QObject *parent = nullptr);
    ~MemberSearchState() override;

    PeopleDirectory *directory() const { return directory_; }
    void setDirectory(PeopleDirectory *directory);
    AppTextController *controller() const { return controller_; }
    void setController(AppTextController *controller);
    QString workspaceId() const { return workspaceId_; }
    void setWorkspaceId(const QString &workspaceId);
    QStringList excludedIdentifiers() const { return excluded_; }
    void setExcludedIdentifiers(const QStringList &entries);
    bool focused() const { return focused_; }
    void setFocused(bool focused);

    const QList<UserLookupResult> &results() const { return results_; }
    int resultCount() const { return int(results_.size()); }
    QVariantList people() const;
    int highlightedIndex() const { return highlighted_; }
    bool loading() const { return loading_; }
    bool searched() const { return searched_; }
    bool listShown() const { return listShown_; }
    Content content() const;

    Q_INVOKABLE vesk::UserLookupResult resultAt(int index) const;
    // A key pressed in the field while the list shows; true when the search used it (the
    // field then does nothing else with it). Escape closes the list and is not used.
    Q_INVOKABLE bool handleKey(int key);
    Q_INVOKABLE void pick(int index);
    Q_INVOKABLE void closeList() { setListShown(false); }

    // The text a pick writes: the handle when the field's text starts with "@" and the person
    // has one, else the display name.
    static QString pickedText(const QString &fieldText, const UserLookupResult &person);

Q_SIGNALS:
    void directoryChanged();
    void controllerChanged();
    void workspaceIdChanged();
    void excludedIdentifiersChanged();
    void focusedChanged();
    void resultsChanged();
    void highlightedIndexChanged();
    void loadingChanged();
    void searchedChanged();
    void listShownChanged();
    void contentChanged();
    // A person was picked and `text` written into the field; the field takes the focus.
    void picked(const vesk::UserLookupResult &person, const QString &text);

private:
    void followText();
    void search(const QString &query);
    // Stops the request under way, if any.
    void cancelRequest();
    void land(quint64 generation, const std::optional<QList<UserLookupResult>> &found);
    void clearResults();
    void setResults(const QList<UserLookupResult> &results, int highlighted);
    void setHighlighted(int index);
    void refreshContent();
    void setLoading(bool loading);
    void setSearched(bool searched);
    void setListShown(bool shown);

    QPointer<PeopleDirectory> directory_;
    QPointer<AppTextController> controller_;
    QMetaObject::Connection textListener_;
    QString workspaceId_;
    QStringList excluded_;
    bool focused_ = false;

    QList<UserLookupResult> results_;
    int highlighted_ = -1;
    bool loading_ = false;
    bool searched_ = false;
    bool listShown_ = false;
    Content content_ = Rows;

    QTimer debounce_;
    QString pendingQuery_;
    std::shared_ptr<CancelToken> request_;
    // Moves with every query and every reset; an answer counts only under its own value.
    quint64 generation_ = 0;
    // The text the last pick wrote, so that the edit the pick itself causes starts nothing.
    QString selectedText_;
    bool picking_ = false;
};

} // namespace vesk
