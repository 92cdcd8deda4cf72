/*
 * Turns five inputs into the geometry of an overlapping avatar row. The derived values are worked
 * out on each read and never stored, so they can't lag behind the inputs. The setters share set(),
 * whose one signal makes QML bindings read them again.
 */
#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// Where the avatars of an overlapping row go and what its "+N" bubble says. QML gives the
// inputs and places the children at `step` apart.
class AppAvatarStackLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int childCount READ childCount WRITE setChildCount NOTIFY changed)
    Q_PROPERTY(int totalCount READ totalCount WRITE setTotalCount NOTIFY changed)
    Q_PROPERTY(int maxVisible READ maxVisible WRITE setMaxVisible NOTIFY changed)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(double overlap READ overlap WRITE setOverlap NOTIFY changed)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(double step READ step NOTIFY changed)
    Q_PROPERTY(double width READ width NOTIFY changed)
    Q_PROPERTY(double bubbleOffset READ bubbleOffset NOTIFY changed)
    Q_PROPERTY(QString bubbleText READ bubbleText NOTIFY changed)

public:
    using QObject::QObject;

    int childCount() const { return childCount_; }
    void setChildCount(int v) { set(childCount_, v); }
    // -1 = not given: the number of children.
    int totalCount() const { return totalCount_; }
    void setTotalCount(int v) { set(totalCount_, v); }
    int maxVisible() const { return maxVisible_; }
    void setMaxVisible(int v) { set(maxVisible_, v); }
    double size() const { return size_; }
    void setSize(double v) { set(size_, v); }
    double overlap() const { return overlap_; }
    void setOverlap(double v) { set(overlap_, v); }

    int visibleCount() const;
    int hiddenCount() const;
    bool shown() const;
    double step() const;
    double width() const;
    // The bubble takes the slot after the last visible avatar. With the defaults and 5 children, 3
    // are visible, the step is 24 - 8 = 16, the offset is 48 and the text is "+2".
    double bubbleOffset() const { return step() * visibleCount(); }
    QString bubbleText() const { return QStringLiteral("+%1").arg(hiddenCount()); }

Q_SIGNALS:
    void changed();

private:
    // Setting an equal value emits nothing, so bindings are not evaluated again without need. Both
    // arguments must have the same type, or T can't be deduced.
    template <typename T> void set(T &field, T value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT changed();
    }

    int childCount_ = 0;
    int totalCount_ = -1;
    int maxVisible_ = 3;
    double size_ = 24;
    double overlap_ = 8;
};

} // namespace vesk
