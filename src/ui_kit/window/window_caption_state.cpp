/*
 * Tracks whether the window is maximised by asking its service and storing the answer, which may
 * arrive later. Questions start only once the component is complete, so controls set while QML is
 * still building it cause a single question.
 */
#include "window_caption_state.h"

#include "core/app/window_service.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace vesk {

namespace {

// Free of the state object, which may be gone when the service answers.
QCoro::Task<> askMaximized(WindowService *service, std::function<void(bool)> answered)
{
    const bool maximized = co_await service->queryMaximized();
    answered(maximized);
}

} // namespace

void WindowCaptionState::setControls(WindowControls *controls)
{
    if (controls_ == controls)
        return;
    controls_ = controls;
    emit controlsChanged();
    if (started_)
        refresh();
}

void WindowCaptionState::componentComplete()
{
    started_ = true;
    refresh();
}

void WindowCaptionState::refresh()
{
    if (!controls_)
        return;
    // Each question takes the next number, and an answer counts only while its number is the
    // latest. If question 2 goes out before 1 is answered, the answer to 1 is ignored.
    const quint64 question = ++question_;
    askMaximized(&controls_->service(), [self = QPointer(this), question](bool maximized) {
        if (self && self->question_ == question)
            self->setMaximized(maximized);
    });
}

void WindowCaptionState::toggleMaximized()
{
    if (!controls_)
        return;
    if (maximized_)
        controls_->restore();
    else
        controls_->maximize();
    // The flag is not flipped here; it changes when the service answers.
    refresh();
}

void WindowCaptionState::close()
{
    if (controls_)
        controls_->close();
}

void WindowCaptionState::setMaximized(bool maximized)
{
    if (maximized_ == maximized)
        return;
    maximized_ = maximized;
    emit maximizedChanged();
}

} // namespace vesk
