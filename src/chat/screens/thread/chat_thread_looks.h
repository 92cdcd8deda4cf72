#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace vesk {

// What the thread's views ask of the C++ rules: a bubble's width from the view's
// measurements, the icon of a file and of a delivery state, what a quoted attachment is, and
// the direction of a user's text.
class ChatThreadLooks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {maxWidth, bodyWidth, timeWidth, own, senderNameWidth, hasQuote, quoteAttachment
    // ("image", "file" or none), quoteNameWidth, imageCount, otherCount}.
    Q_INVOKABLE double bubbleWidth(const QVariantMap &measures) const;
    Q_INVOKABLE double wrapWidth(double maxWidth) const;
    // {asset, colorRole}; no asset for the spinner of a message being sent.
    Q_INVOKABLE QVariantMap statusIcon(int status) const;
    // {isImage, isVideo, isAudio, fileName} of an attachment as the wire writes it.
    Q_INVOKABLE QVariantMap attachmentTraits(const QVariantMap &attachment) const;
    Q_INVOKABLE bool isRightToLeft(const QString &text) const;
    // Where a floating avatar's bottom edge stands above the list's bottom edge, or -100:
    // {firstTop, firstBottom, anchorTop, anchorBottom (each absent when not measured),
    // anchorIsFirst, anchorGroupedWithNext, listHeight, bottomInset}.
    Q_INVOKABLE double stickyAvatarBottom(const QVariantMap &measures) const;
    // {senderName, previewText, thumbnail (the first picture attachment, or undefined)} of a
    // message as the wire writes it, for the reply and forward bar.
    Q_INVOKABLE QVariantMap replyPreview(const QVariantMap &message) const;
};

} // namespace vesk
