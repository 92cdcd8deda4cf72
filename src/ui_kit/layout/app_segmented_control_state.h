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
// the selection or the colours really changed.
class AppSegmentedControlState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY configurationChanged)
    Q_PROPERTY(QQmlListProperty<vesk::AppSegmentOption> options READ optionList NOTIFY
                   configurationChanged)
    // The control's optional pill fill and selected content colour (undefined = none).
    Q_PROPERTY(QVariant indicatorColor READ indicatorColor WRITE setIndicatorColor NOTIFY
                   configurationChanged)
    Q_PROPERTY(QVariant selectedColor READ selectedColor WRITE setSelectedColor NOTIFY
                   configurationChanged)
    Q_PROPERTY(vesk::AppColors palette READ palette WRITE setPalette NOTIFY configurationChanged)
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

    // The pill's fill: the option's own pill fill, the control's, the option's selected
    // colour at 8 %, the control's at 8 %, else the primary tint.
    static QColor pillColorFor(const AppColors &palette, const AppSegmentOption *option,
                               std::optional<QColor> controlIndicator,
                               std::optional<QColor> controlSelected);

Q_SIGNALS:
    void configurationChanged();
    // The pill's rectangle or colour changed.
    void pillChanged();

private:
    // The option the colours come from: the selected one, else the first.
    const AppSegmentOption *colourSource() const;
    std::optional<QRectF> storedRect(const QVariant &value) const;
    // Moves the pill to the stored rectangle of the selected value with the current colour.
    void updatePill();
    void configure();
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
};

} // namespace vesk
