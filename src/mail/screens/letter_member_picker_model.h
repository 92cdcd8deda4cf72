#pragma once

#include "mail/data/letter_person.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace vesk {

// The members a search shows, in their order: all of them for a blank query, else those whose
// name or role holds the query (both compared in lower case).
QList<LetterPerson> filterLetterMembers(const QList<LetterPerson> &members, const QString &query);

// {id, displayName, initial, avatar, role, online} for the views, and back.
QVariantMap letterPersonMap(const LetterPerson &person);
LetterPerson letterPersonFromMap(const QVariantMap &map);

// The member picker's panel: the members (set by its owner), the search, the check marks and
// what the list area shows. A tap toggles the mark at once and hands the person to the owner,
// which decides what it means; a new selected list from the owner replaces the marks.
class LetterMemberPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // {id, displayName, initial, avatar, role, online}, as the owner gives them.
    Q_PROPERTY(QVariantList members READ members WRITE setMembers NOTIFY changed)
    // The people already chosen (the same maps, or their ids as text).
    Q_PROPERTY(QVariantList selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // The filtered members with "checked".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsSkeleton READ showsSkeleton NOTIFY changed)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY changed)

public:
    explicit LetterMemberPickerModel(QObject *parent = nullptr);

    QVariantList members() const { return membersValue_; }
    void setMembers(const QVariantList &members);
    void setMemberList(const QList<LetterPerson> &members);
    QVariantList selected() const { return selectedValue_; }
    void setSelected(const QVariantList &selected);
    bool loading() const { return loading_; }
    void setLoading(bool loading);
    QString query() const { return query_; }
    void setQuery(const QString &query);

    QList<LetterPerson> filteredMembers() const;
    QVariantList rows() const;
    Q_INVOKABLE bool isChecked(const QString &id) const { return selectedIds_.contains(id); }
    bool showsSkeleton() const { return loading_ && members_.isEmpty(); }
    bool showsEmptyState() const;

    // A row was tapped: its mark flips, then `picked` carries the person.
    Q_INVOKABLE void toggle(const QString &id);

Q_SIGNALS:
    void changed();
    void picked(const QVariantMap &person);

private:
    QList<LetterPerson> members_;
    QVariantList membersValue_;
    QVariantList selectedValue_;
    QSet<QString> selectedIds_;
    bool loading_ = false;
    QString query_;
};

} // namespace vesk
