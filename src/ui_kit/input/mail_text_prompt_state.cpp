#include "mail_text_prompt_state.h"

namespace vesk {

MailTextPromptState::MailTextPromptState(QObject *parent)
    : QObject(parent), focusNode_(new AppFocusNode(this))
{}

MailTextPromptState::~MailTextPromptState()
{
    // Quietly: nothing may hear from a state being destroyed.
    QObject::disconnect(listener_);
    delete controller_;
    delete focusNode_;
}

void MailTextPromptState::componentComplete()
{
    if (released_ || controller_)
        return;
    controller_ = new AppTextController(this);
    listener_ =
        connect(controller_, &AppTextController::textChanged, this, &MailTextPromptState::follow);
    emit releasedChanged();
}

void MailTextPromptState::follow()
{
    if (released_ || !controller_ || text_ == controller_->text())
        return;
    text_ = controller_->text();
    emit redrawn();
}

void MailTextPromptState::release()
{
    if (released_)
        return;
    released_ = true;
    QObject::disconnect(listener_);
    // Deferred: the view still bound to them lets go of them within this event.
    if (controller_)
        controller_->deleteLater();
    if (focusNode_)
        focusNode_->deleteLater();
    controller_ = nullptr;
    focusNode_ = nullptr;
    emit releasedChanged();
}

} // namespace vesk
