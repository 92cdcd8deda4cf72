/*
 * Keeps a segmented control's pill in step with its selection, options, colours and measured
 * segments. Changes take one of two paths: configure() for the value and options, recolour() for
 * colours; both signal first and end in updatePill(), which looks up the stored rectangle and
 * picks the fill. Rectangles come from the view through measure(), after which takeScrollTarget()
 * answers a scroll that configure() asked for. Options are held as plain pointers and never
 * deleted here.
 */
#include "app_segmented_control_state.h"

#include "ui_kit/looks/app_button_look.h"

#include <algorithm>
#include <utility>

namespace vesk {

void AppSegmentedControlState::setValue(const QVariant &value)
{
    if (value_ == value)
        return;
    value_ = value;
    configure();
}

void AppSegmentedControlState::setOptions(const QList<AppSegmentOption *> &options)
{
    if (options_ == options)
        return;
    // Without this, an option present in both lists would be connected twice and run each handler
    // twice, and a dropped one would still trigger updates.
    for (AppSegmentOption *option : std::as_const(options_))
        if (option)
            disconnect(option, nullptr, this, nullptr);
    options_.clear();
    for (AppSegmentOption *option : options) {
        options_ << option;
        follow(option);
    }
    // The list signal goes first, so segments can be rebuilt before configurationChanged asks for
    // a measurement.
    emit optionsChanged();
    configure();
}

void AppSegmentedControlState::follow(AppSegmentOption *option)
{
    // An option's own colours or value decide the pill as much as the control's.
    if (!option)
        return;
    connect(option, &AppSegmentOption::optionChanged, this, &AppSegmentedControlState::configure);
    connect(option, &AppSegmentOption::coloursChanged, this, &AppSegmentedControlState::recolour);
}

QQmlListProperty<AppSegmentOption> AppSegmentedControlState::optionList()
{
    return {this, nullptr, &appendOption, &optionCount, &optionAt, &clearOptions};
}

void AppSegmentedControlState::appendOption(QQmlListProperty<AppSegmentOption> *list,
                                            AppSegmentOption *option)
{
    auto *self = static_cast<AppSegmentedControlState *>(list->object);
    // QML appends declared options one at a time, so each one runs configure(); before the first
    // measure() that requests no scroll.
    self->options_ << option;
    self->follow(option);
    emit self->optionsChanged();
    self->configure();
}

qsizetype AppSegmentedControlState::optionCount(QQmlListProperty<AppSegmentOption> *list)
{
    return static_cast<AppSegmentedControlState *>(list->object)->options_.size();
}

AppSegmentOption *AppSegmentedControlState::optionAt(QQmlListProperty<AppSegmentOption> *list,
                                                     qsizetype index)
{
    // value() gives null for an index out of range.
    return static_cast<AppSegmentedControlState *>(list->object)->options_.value(index);
}

void AppSegmentedControlState::clearOptions(QQmlListProperty<AppSegmentOption> *list)
{
    auto *self = static_cast<AppSegmentedControlState *>(list->object);
    if (self->options_.isEmpty())
        return;
    self->setOptions({});
}

void AppSegmentedControlState::setIndicatorColor(const QVariant &color)
{
    if (indicatorColor_ == color)
        return;
    indicatorColor_ = color;
    recolour();
}

void AppSegmentedControlState::setSelectedColor(const QVariant &color)
{
    if (selectedColor_ == color)
        return;
    selectedColor_ = color;
    recolour();
}

void AppSegmentedControlState::setPalette(const AppColors &palette)
{
    if (palette_ == palette)
        return;
    palette_ = palette;
    recolour();
}

void AppSegmentedControlState::configure()
{
    if (measured_)
        scrollRequested_ = true;
    emit configurationChanged();
    updatePill();
}

void AppSegmentedControlState::recolour()
{
    emit coloursChanged();
    updatePill();
}

int AppSegmentedControlState::selectedIndex() const
{
    for (qsizetype i = 0; i < options_.size(); ++i)
        if (options_[i] && options_[i]->value() == value_)
            return int(i);
    return -1;
}

const AppSegmentOption *AppSegmentedControlState::colourSource() const
{
    const int index = selectedIndex();
    if (index >= 0)
        return options_[index];
    // The first entry may itself be null; pillColorFor() accepts that.
    return options_.isEmpty() ? nullptr : options_.first();
}

std::optional<QRectF> AppSegmentedControlState::storedRect(const QVariant &value) const
{
    const auto found = std::find_if(rects_.begin(), rects_.end(),
                                    [&value](const auto &entry) { return entry.first == value; });
    if (found == rects_.end())
        return std::nullopt;
    return found->second;
}

QColor AppSegmentedControlState::pillColorFor(const AppColors &palette,
                                              const AppSegmentOption *option,
                                              std::optional<QColor> controlIndicator,
                                              std::optional<QColor> controlSelected)
{
    if (option)
        if (const auto own = optionalColor(option->indicatorColor()))
            return *own;
    // A control fill beats even the option's selected colour, which is used only as a tint when
    // neither fill is set.
    if (controlIndicator)
        return *controlIndicator;
    if (option)
        if (const auto selected = optionalColor(option->selectedColor()))
            return colorWithTone(*selected, 8);
    if (controlSelected)
        return colorWithTone(*controlSelected, 8);
    return palette.primary12;
}

void AppSegmentedControlState::updatePill()
{
    // A value measured earlier moves the pill at once to its old rectangle, until measure()
    // corrects it; a value never measured leaves no pill.
    const std::optional<QRectF> rect = storedRect(value_);
    const QColor color = pillColorFor(palette_, colourSource(), optionalColor(indicatorColor_),
                                      optionalColor(selectedColor_));
    if (rect == pillRect_ && color == pillColor_)
        return;
    pillRect_ = rect;
    pillColor_ = color;
    emit pillChanged();
}

bool AppSegmentedControlState::measure(const QList<QRectF> &rects)
{
    measured_ = true;
    bool changed = false;
    // The lists can differ in length, for example while the view rebuilds its segments, so only
    // pairs present in both are read.
    const qsizetype count = std::min(rects.size(), options_.size());
    for (qsizetype i = 0; i < count; ++i) {
        // A skipped segment keeps its last rectangle.
        if (!options_[i] || rects[i].isEmpty())
            continue;
        const QVariant value = options_[i]->value();
        const auto found = std::find_if(rects_.begin(), rects_.end(), [&value](const auto &entry) {
            return entry.first == value;
        });
        if (found == rects_.end()) {
            // Entries are added but never removed, so an option that returns finds its old
            // rectangle.
            rects_.emplace_back(value, rects[i]);
            changed = true;
        } else if (found->second != rects[i]) {
            found->second = rects[i];
            changed = true;
        }
    }
    updatePill();
    return changed;
}

double AppSegmentedControlState::takeScrollTarget(double viewportWidth, double contentWidth)
{
    // Cleared even when scrollTarget() then gives -1, so call measure() first or the request is
    // lost.
    if (!std::exchange(scrollRequested_, false))
        return -1;
    return scrollTarget(viewportWidth, contentWidth);
}

double AppSegmentedControlState::scrollTarget(double viewportWidth, double contentWidth) const
{
    if (!pillRect_ || viewportWidth <= 0)
        return -1;
    // Viewport 200, content 500: a pill centred at 300 scrolls to 200, one at 60 gives -40 and
    // stays at 0, one at 480 gives 380 and stops at 300. The inner max keeps the range valid when
    // the content is narrower than the viewport.
    const double centred = pillRect_->center().x() - viewportWidth / 2;
    return std::clamp(centred, 0.0, std::max(0.0, contentWidth - viewportWidth));
}

} // namespace vesk
