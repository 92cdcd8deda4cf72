#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The texts of one message that change while it streams: its content and the model's thought.
// They are held by a C++ object because a property declared in QML keeps its value on the
// script engine's heap: a long answer stored there again with every token made the engine
// collect every few tokens. Views bind the properties straight into C++ properties (the
// answer's layout model, a text's measure), so the text stays out of the engine.
class AiMessageTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString thought READ thought WRITE setThought NOTIFY thoughtChanged FINAL)
    // The content is not empty; told apart from the content so that a view that only asks
    // whether there is a text does not follow every token.
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY hasContentChanged FINAL)
    // The beginning of the content that a view lays out to measure its width: an answer of
    // megabytes laid out whole, unwrapped, held the GUI thread for seconds, and its beginning
    // stops changing once it is this long.
    Q_PROPERTY(QString measuredContent READ measuredContent NOTIFY measuredContentChanged FINAL)

public:
    using QObject::QObject;

    const QString &content() const { return content_; }
    void setContent(const QString &content);
    const QString &thought() const { return thought_; }
    void setThought(const QString &thought);
    bool hasContent() const { return !content_.isEmpty(); }
    QString measuredContent() const;

Q_SIGNALS:
    void contentChanged();
    void thoughtChanged();
    void hasContentChanged();
    void measuredContentChanged();

private:
    QString content_;
    QString thought_;
};

} // namespace vesk
