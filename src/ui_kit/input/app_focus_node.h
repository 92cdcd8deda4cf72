#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The keyboard focus of an input as its caller sees it: the input it is attached to reports
// whether it has focus, and the caller can ask for focus without holding the input itself.
class AppFocusNode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasFocus READ hasFocus WRITE setHasFocus NOTIFY hasFocusChanged)

public:
    using QObject::QObject;

    bool hasFocus() const { return hasFocus_; }
    void setHasFocus(bool hasFocus);
    Q_INVOKABLE void requestFocus() { emit focusRequested(); }

Q_SIGNALS:
    void hasFocusChanged();
    void focusRequested();

private:
    bool hasFocus_ = false;
};

} // namespace vesk
