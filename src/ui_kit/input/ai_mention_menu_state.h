#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace vesk {

// The project mention menu of a prompt input: in `actions` mode the single "project" action,
// in `projectPicker` mode a searchable list of the workspace's projects (maps with "id",
// "title", "icon" and "color") with a keyboard highlight. The menu changes no text itself: it
// reports the action, the chosen project or a close, and the input acts on them.
class AiMentionMenuState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QVariantList projects READ projects WRITE setProjects NOTIFY listChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY listChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY listChanged)
    Q_PROPERTY(int highlightIndex READ highlightIndex NOTIFY listChanged)
    Q_PROPERTY(QVariantList filteredProjects READ filterProjects NOTIFY listChanged)

public:
    enum Mode
    {
        Actions,
        ProjectPicker
    };
    Q_ENUM(Mode)

    using QObject::QObject;

    Mode mode() const { return mode_; }
    // A new mode puts the highlight back on the first row; the project list with no query
    // asks for the search field's focus.
    void setMode(Mode mode);
    QVariantList projects() const { return projects_; }
    void setProjects(const QVariantList &projects);
    QString query() const { return query_; }
    void setQuery(const QString &query);
    QString searchText() const { return searchText_; }
    // Each change of the search puts the highlight back on the first row.
    void setSearchText(const QString &text);
    int highlightIndex() const { return highlightIndex_; }

    // The search text when there is one, else the query, trimmed and lower-cased, kept in the
    // titles in their order; every project when it is empty.
    Q_INVOKABLE QVariantList filterProjects() const;
    // A key press; true when the menu handled it (arrows, Enter, Tab, Escape).
    Q_INVOKABLE bool handleKey(int key);
    Q_INVOKABLE void choose(int index);

    // The prompt input's text rules around the menu. The text when the project list opens:
    // what stands before the last "@" or "#" followed by the tag; the text, a space and the
    // tag without a trigger; the tag alone for an empty text.
    Q_INVOKABLE static QString textForProjectPicker(const QString &text, const QString &tag);
    // The text once a project was chosen: cut before the last trigger, trailing blanks
    // dropped, every mention tag removed and the rest trimmed.
    Q_INVOKABLE static QString textWithoutMention(const QString &text, const QString &tag);

Q_SIGNALS:
    void modeChanged();
    void listChanged();
    void projectActionRequested();
    void projectSelected(const QVariant &project);
    void closeRequested();
    void searchFocusRequested();

private:
    Mode mode_ = Actions;
    QVariantList projects_;
    QString query_;
    QString searchText_;
    int highlightIndex_ = 0;
};

} // namespace vesk
