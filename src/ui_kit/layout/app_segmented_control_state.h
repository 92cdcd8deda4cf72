#pragma once

#include "ui_kit/input/app_segment_option.h"
#include "ui_kit/theme/app_colors.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlListProperty>
#include <QRectF>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace vesk {

// The segmented control's selection pill: which segment is selected, the rectangle of each
// segment as last measured (keyed by the option's value, relative to the segments' stack),
// the pill's rectangle and fill, and where the row scrolls to show the selection. The view
// measures after layout and hands the rectangles in; the pill moves only when a rectangle,
// the selection or the colours really changed. A new configuration (the value or the
// options) is measured again and scrolled into view; new colours (the theme's, the control's
// or an option's) only recolour the pill, so a theme fade neither measures every frame nor
// takes back a scroll the user made. The first measurement scrolls nothing: the row opens
// where it starts.
class AppSegmentedControlState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY configurationChanged)
    // Its own signal: a view over the list rebuilds its segments only when the list changes.
    Q_PROPERTY(
        QQmlListProperty<vesk::AppSegmentOption> options READ optionList NOTIFY optionsChanged)
    // The control's optional pill fill and selected content colour (undefined = none).
    Q_PROPERTY(
        QVariant indicatorColor READ indicatorColor WRITE setIndicatorColor NOTIFY coloursChanged)
    Q_PROPERTY(
        QVariant selectedColor READ selectedColor WRITE setSelectedColor NOTIFY coloursChanged)
    Q_PROPERTY(vesk::AppColors palette READ palette WRITE setPalette NOTIFY coloursChanged)
    // The first option whose value equals `value`; -1 when none does.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY configurationChanged)
    Q_PROPERTY(bool hasPill READ hasPill NOTIFY pillChanged)
    Q_PROPERTY(QRectF pillRect READ pillRect NOTIFY pillChanged)
    Q_PROPERTY(QColor pillColor READ pillColor NOTIFY pillChanged)

public:
    using QObject::QObject;

    QVariant value() const { return value_; }
    void setValue(const QVariant &value);
    QList<AppSegmentOption *> options() const { return options_; }
    void setOptions(const QList<AppSegmentOption *> &options);
    QQmlListProperty<AppSegmentOption> optionList();
    QVariant indicatorColor() const { return indicatorColor_; }
    void setIndicatorColor(const QVariant &color);
    QVariant selectedColor() const { return selectedColor_; }
    void setSelectedColor(const QVariant &color);
    AppColors palette() const { return palette_; }
    void setPalette(const AppColors &palette);

    int selectedIndex() const;
    bool hasPill() const { return pillRect_.has_value(); }
    QRectF pillRect() const { return pillRect_.value_or(QRectF()); }
    QColor pillColor() const { return pillColor_; }

    // The segments' rectangles after a layout, in the options' order (a missing or empty one
    // is skipped). Returns whether a stored rectangle changed.
    Q_INVOKABLE bool measure(const QList<QRectF> &rects);
    // The scroll position (contentX) that centres the selected segment in a viewport of the
    // given width over content of the given width, within the scrollable range; -1 when the
    // selected segment has not been measured or the viewport is empty.
    Q_INVOKABLE double scrollTarget(double viewportWidth, double contentWidth) const;
    // After a measurement: the scroll position to move to when a configuration changed since
    // the last one that scrolled (see scrollTarget), else -1. Asking consumes the request.
    Q_INVOKABLE double takeScrollTarget(double viewportWidth, double contentWidth);
    bool scrollRequested() const { return scrollRequested_; }

    // The pill's fill: the option's own pill fill, the control's, the option's selected
    // colour at 8 %, the control's at 8 %, else the primary tint.
    static QColor pillColorFor(const AppColors &palette, const AppSegmentOption *option,
                               std::optional<QColor> controlIndicator,
                               std::optional<QColor> controlSelected);

Q_SIGNALS:
    // The value or the options changed: measure again.
    void configurationChanged();
    void optionsChanged();
    void coloursChanged();
    // The pill's rectangle or colour changed.
    void pillChanged();

private:
    // The option the colours come from: the selected one, else the first.
    const AppSegmentOption *colourSource() const;
    std::optional<QRectF> storedRect(const QVariant &value) const;
    // Moves the pill to the stored rectangle of the selected value with the current colour.
    void updatePill();
    void configure();
    void recolour();
    void follow(AppSegmentOption *option);
    static void appendOption(QQmlListProperty<AppSegmentOption> *list, AppSegmentOption *option);
    static qsizetype optionCount(QQmlListProperty<AppSegmentOption> *list);
    static AppSegmentOption *optionAt(QQmlListProperty<AppSegmentOption> *list, qsizetype index);
    static void clearOptions(QQmlListProperty<AppSegmentOption> *list);

    QVariant value_;
    QList<AppSegmentOption *> options_;
    QVariant indicatorColor_;
    QVariant selectedColor_;
    AppColors palette_;
    std::vector<std::pair<QVariant, QRectF>> rects_;
    std::optional<QRectF> pillRect_;
    QColor pillColor_;
    bool measured_ = false;
    bool scrollRequested_ = false;
};

} // namespace vesk
