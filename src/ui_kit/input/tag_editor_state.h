#pragma once

#include "ui_kit/input/tag_color_choices.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariant>

namespace vesk {

// The tag create/edit dialog's state: the title being typed, the colour saving stores, and
// the busy flags of its save and delete. The tasks module answers the two requests it sends
// (saveRequested, deleteRequested); an answer that arrives after the dialog has gone closes
// nothing. One dialog may be opened many times, for one tag after another: each opening
// starts it afresh from the tag it is given then.
class TagEditorState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The tag being edited, read at each start; `editing` false creates a new tag.
    Q_PROPERTY(bool editing MEMBER editing_ NOTIFY configured)
    Q_PROPERTY(QString tagId MEMBER tagId_ NOTIFY configured)
    Q_PROPERTY(QString tagTitle MEMBER tagTitle_ NOTIFY configured)
    Q_PROPERTY(QString tagColor MEMBER tagColor_ NOTIFY configured)
    // The opener gave a delete action.
    Q_PROPERTY(bool deleteAvailable MEMBER deleteAvailable_ NOTIFY configured)
    // Set by each start, cleared by the dialog when it leaves the screen.
    Q_PROPERTY(bool shown MEMBER shown_ NOTIFY configured)

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY titleChanged)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY configured)
    Q_PROPERTY(QColor selectedColor READ selectedColor NOTIFY selectedColorChanged)
    // Position of the swatch that shows the ring, -1 when the colour is none of them.
    Q_PROPERTY(int selectedSwatch READ selectedSwatch NOTIFY selectedColorChanged)
    Q_PROPERTY(QList<vesk::TagColorChoice> choices READ choices CONSTANT)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY busyChanged)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY busyChanged)

public:
    using QObject::QObject;

    QString title() const { return title_; }
    void setTitle(const QString &title);
    bool canSave() const { return !title_.trimmed().isEmpty(); }
    bool canDelete() const { return editing_ && deleteAvailable_; }
    QColor selectedColor() const { return selectedColor_; }
    int selectedSwatch() const;
    QList<TagColorChoice> choices() const { return tagColorChoices(); }
    bool isSaving() const { return isSaving_; }
    bool isDeleting() const { return isDeleting_; }

    // The dialog opens: the title and the colour of the tag now configured (or a new tag's),
    // no save or delete running, shown.
    Q_INVOKABLE void start();
    // A tap on a swatch: the neutral one stores the neutral base, any other its own colour.
    Q_INVOKABLE void chooseSwatch(int position);
    // Save (button or Enter): refused for a blank title and while a save runs; otherwise
    // marks the save busy and asks for it with the trimmed title and the colour as
    // "#RRGGBB". Returns whether it asked.
    Q_INVOKABLE bool submitNewTag();
    // Delete: only for an edited tag with a delete action, once at a time.
    Q_INVOKABLE bool confirmDeleteTag();
    // The module's answers. A failed request clears its busy flag so that the user can try
    // again; a finished one clears it too and closes the dialog when it is still shown.
    Q_INVOKABLE void saveFinished(const QVariant &savedTag);
    Q_INVOKABLE void saveFailed();
    Q_INVOKABLE void deleteFinished();
    Q_INVOKABLE void deleteFailed();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void configured();
    void titleChanged();
    void selectedColorChanged();
    void busyChanged();
    void saveRequested(const QString &title, const QString &colorHex);
    void deleteRequested(const QString &tagId);
    // The dialog closes with `result` (null for none).
    void closeRequested(const QVariant &result);

private:
    void setSelectedColor(const QColor &color);
    void setBusy(bool saving, bool deleting);

    bool editing_ = false;
    QString tagId_;
    QString tagTitle_;
    QString tagColor_;
    bool deleteAvailable_ = false;
    bool shown_ = true;
    QString title_;
    QColor selectedColor_;
    bool isSaving_ = false;
    bool isDeleting_ = false;
};

} // namespace vesk
