#pragma once

#include "ui_kit/input/app_focus_node.h"
#include "ui_kit/input/app_text_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace vesk {

// What the mail text prompt owns while it is shown: a text controller that starts empty, with
// a listener that redraws the prompt from each change, and a focus node. Releasing detaches
// the listener first, then releases the controller and the focus node, so that a change
// arriving after the prompt has left the screen redraws nothing.
class MailTextPromptState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(vesk::AppTextController *controller READ controller NOTIFY releasedChanged)
    Q_PROPERTY(vesk::AppFocusNode *focusNode READ focusNode NOTIFY releasedChanged)
    // The text as last drawn; the prompt's answer is `trimmedText`.
    Q_PROPERTY(QString text READ text NOTIFY redrawn)
    Q_PROPERTY(QString trimmedText READ trimmedText NOTIFY redrawn)
    Q_PROPERTY(bool released READ released NOTIFY releasedChanged)

public:
    explicit MailTextPromptState(QObject *parent = nullptr);
    ~MailTextPromptState() override;

    AppTextController *controller() const { return controller_; }
    AppFocusNode *focusNode() const { return focusNode_; }
    QString text() const { return text_; }
    QString trimmedText() const { return text_.trimmed(); }
    bool released() const { return released_; }

    Q_INVOKABLE void release();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    // Each change of the text while the prompt is shown.
    void redrawn();
    void releasedChanged();

private:
    void follow();

    QPointer<AppTextController> controller_;
    QPointer<AppFocusNode> focusNode_;
    QMetaObject::Connection listener_;
    QString text_;
    bool released_ = false;
};

} // namespace vesk
