/*
 * Chooses between the caller's text controller and focus node and ones made here. The focus node
 * in use is also listened to, so that focused_ follows it. Before componentComplete() the setters
 * only store and signal; completion makes the own controller and attaches the listener.
 */
#include "app_search_field_state.h"

namespace vesk {

namespace {

bool hasText(const QVariant &value)
{
    return value.isValid() && !value.isNull() && value.canConvert<QString>();
}

} // namespace

void AppSearchFieldState::componentComplete()
{
    started_ = true;
    // Made even when the caller supplies a controller, so that one is ready if the caller's is
    // taken away.
    ownController_ = new AppTextController(this);
    if (hasText(initialValue_))
        ownController_->setText(initialValue_.toString());
    if (!controller_)
        emit effectiveControllerChanged();
    listenToFocusNode();
}

void AppSearchFieldState::setInitialValue(const QVariant &value)
{
    if (initialValue_ == value)
        return;
    initialValue_ = value;
    emit initialValueChanged();
    // A caller's controller is never overwritten; the own one follows the caller's value.
    if (started_ && !controller_ && hasText(value) && ownController_->text() != value.toString())
        ownController_->setText(value.toString());
}

void AppSearchFieldState::setController(AppTextController *controller)
{
    if (controller_ == controller)
        return;
    controller_ = controller;
    emit controllerChanged();
    emit effectiveControllerChanged();
}

AppTextController *AppSearchFieldState::effectiveController() const
{
    // The QPointer turns null when the caller's controller is destroyed, which brings back the own
    // one.
    return controller_ ? controller_.data() : ownController_;
}

void AppSearchFieldState::setFocusNode(AppFocusNode *node)
{
    if (focusNode_ == node)
        return;
    focusNode_ = node;
    emit focusNodeChanged();
    if (started_)
        listenToFocusNode();
}

void AppSearchFieldState::listenToFocusNode()
{
    AppFocusNode *node = focusNode_;
    if (!node) {
        if (!ownFocusNode_)
            ownFocusNode_ = new AppFocusNode(this);
        node = ownFocusNode_;
    }
    if (node == listened_)
        return;
    // Disconnecting comes first; otherwise clearing the old node's focus below would run
    // followFocus() and could signal a change in the middle of the switch.
    QObject::disconnect(listener_);
    // The field no longer reports to the node it leaves.
    if (listened_)
        listened_->setHasFocus(false);
    listened_ = node;
    listener_ =
        connect(node, &AppFocusNode::hasFocusChanged, this, &AppSearchFieldState::followFocus);
    emit effectiveFocusNodeChanged();
    // The new node may already differ in focus, and no signal would report that.
    followFocus();
}

void AppSearchFieldState::followFocus()
{
    const bool focused = listened_ && listened_->hasFocus();
    if (focused_ == focused)
        return;
    focused_ = focused;
    emit focusedChanged();
}

} // namespace vesk
