#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The text of an input that its caller keeps: the caller reads and replaces it, the input
// writes each edit back. A field without one keeps its own.
class AppTextController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    using QObject::QObject;

    QString text() const { return text_; }
    void setText(const QString &text);
    Q_INVOKABLE void clear() { setText({}); }

Q_SIGNALS:
    void textChanged();

private:
    QString text_;
};

} // namespace vesk
