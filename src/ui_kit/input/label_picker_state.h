#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace vesk {

// The tag picker's own copy of the tags (each a map with "id", "title" and "color") and of the
// chosen ones, filled once from what the owner passes when the picker opens; its search; and
// the row that creates a tag from the search. Every change reaches the owner through
// toggled(); creating goes through createRequested(), which the owner answers with created()
// (a tag) or nothing.
class LabelPickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Read once, at the first non-empty value.
    Q_PROPERTY(QVariantList tags READ tags WRITE setTags NOTIFY shownChanged)
    Q_PROPERTY(
        QStringList selectedLabels READ selectedIds WRITE setSelectedLabels NOTIFY selectionChanged)
    // Creating and editing allowed.
    Q_PROPERTY(bool manage MEMBER manage_ NOTIFY shownChanged)
    // A tap replaces the chosen tag instead of adding one.
    Q_PROPERTY(bool singleSelection MEMBER singleSelection_ NOTIFY shownChanged)
    // The translated caption of the create row ("tasks.create_tag").
    Q_PROPERTY(QString createCaption MEMBER createCaption_ NOTIFY shownChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY shownChanged)
    Q_PROPERTY(QVariantList shownTags READ shownTags NOTIFY shownChanged)
    Q_PROPERTY(bool showsCreateRow READ showsCreateRow NOTIFY shownChanged)
    Q_PROPERTY(QString createRowText READ createRowText NOTIFY shownChanged)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY selectionChanged)

public:
    static inline const QString kNewTagColor = QStringLiteral("#2590B8");

    using QObject::QObject;

    QVariantList tags() const { return tags_; }
    void setTags(const QVariantList &tags);
    void setSelectedLabels(const QStringList &ids);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString &text);

    // The tags whose title contains the trimmed search in any case, in their order.
    QVariantList shownTags() const;
    // A tag's title equals the trimmed search, ignoring case.
    Q_INVOKABLE bool hasExactTag() const;
    bool showsCreateRow() const;
    // The caption, " «", the trimmed search as typed, "»".
    QString createRowText() const;
    QStringList selectedIds() const { return chosen_; }
    Q_INVOKABLE bool isSelected(const QString &id) const { return chosen_.contains(id); }

    // A new opening of the picker: its own copies taken again from the owner, the search empty.
    Q_INVOKABLE void begin(const QVariantList &tags, const QStringList &selectedIds);
    // A tap on a row.
    Q_INVOKABLE void toggle(const QString &id);
    // The create row: asks for a tag titled with the trimmed search, in the new tag's colour.
    // False (nothing asked) for a blank search.
    Q_INVOKABLE bool createFromSearch();
    // The owner's answer: a tag joins the list, chosen, and the search clears; anything else
    // changes nothing.
    Q_INVOKABLE void created(const QVariant &tag);

Q_SIGNALS:
    void shownChanged();
    void selectionChanged();
    void toggled(const QString &id);
    void createRequested(const QString &title, const QString &colorHex);

private:
    QVariantList tags_;
    QStringList chosen_;
    bool tagsTaken_ = false;
    bool chosenTaken_ = false;
    bool manage_ = true;
    bool singleSelection_ = false;
    QString createCaption_;
    QString searchText_;
};

} // namespace vesk
