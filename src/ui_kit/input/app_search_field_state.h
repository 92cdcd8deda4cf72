#pragma once

#include "ui_kit/input/app_focus_node.h"
#include "ui_kit/input/app_text_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariant>

namespace vesk {

// The search field's own state: its own text controller (made when the field starts, from
// the configured value) and its own focus node (made only when the caller gives none), the
// one of each that is in use, and whether that focus node has focus. What the caller passes
// in stays the caller's; what the state made goes with it.
class AppSearchFieldState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A text, or undefined for none.
    Q_PROPERTY(
        QVariant initialValue READ initialValue WRITE setInitialValue NOTIFY initialValueChanged)
    Q_PROPERTY(vesk::AppTextController *controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(
        vesk::AppFocusNode *focusNode READ focusNode WRITE setFocusNode NOTIFY focusNodeChanged)
    Q_PROPERTY(vesk::AppTextController *effectiveController READ effectiveController NOTIFY
                   effectiveControllerChanged)
    Q_PROPERTY(vesk::AppFocusNode *effectiveFocusNode READ effectiveFocusNode NOTIFY
                   effectiveFocusNodeChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)

public:
    using QObject::QObject;

    QVariant initialValue() const { return initialValue_; }
    void setInitialValue(const QVariant &value);
    AppTextController *controller() const { return controller_; }
    void setController(AppTextController *controller);
    AppFocusNode *focusNode() const { return focusNode_; }
    void setFocusNode(AppFocusNode *node);

    AppTextController *effectiveController() const;
    AppFocusNode *effectiveFocusNode() const { return listened_; }
    bool focused() const { return focused_; }
    // The controller the state made (null before the start).
    AppTextController *ownController() const { return ownController_; }
    AppFocusNode *ownFocusNode() const { return ownFocusNode_; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void initialValueChanged();
    void controllerChanged();
    void focusNodeChanged();
    void effectiveControllerChanged();
    void effectiveFocusNodeChanged();
    void focusedChanged();

private:
    // Moves the focus listener to the node now in use.
    void listenToFocusNode();
    void followFocus();

    QVariant initialValue_;
    QPointer<AppTextController> controller_;
    QPointer<AppFocusNode> focusNode_;
    AppTextController *ownController_ = nullptr;
    AppFocusNode *ownFocusNode_ = nullptr;
    QPointer<AppFocusNode> listened_;
    QMetaObject::Connection listener_;
    bool focused_ = false;
    bool started_ = false;
};

} // namespace vesk
