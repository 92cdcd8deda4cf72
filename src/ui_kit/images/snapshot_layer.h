#pragma once

#include <QImage>
#include <QQuickItem>
#include <QSharedPointer>

class QQuickItemGrabResult;

namespace vesk {

// A picture of another item's last painted frame, drawn stretched over this item: the
// outgoing content of a slide, so that the old content need not stay alive. It holds at most
// one picture, released when replaced, by release() and with the item.
class SnapshotLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureChanged)

public:
    explicit SnapshotLayer(QQuickItem *parent = nullptr);

    bool hasPicture() const { return !picture_.isNull(); }
    QSize pictureSize() const { return picture_.size(); }

    // Asks for a picture of `source` at the window's device pixel ratio; `captured` or
    // `failed` follows once the next frame is rendered. A newer request supersedes an older
    // one still on its way. Returns false (and says why in `failed`) when no picture can be
    // asked for.
    Q_INVOKABLE bool capture(QQuickItem *source);
    Q_INVOKABLE void release();

Q_SIGNALS:
    void pictureChanged();
    void captured();
    void failed(const QString &error);

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    QSharedPointer<QQuickItemGrabResult> pending_;
    QImage picture_;
    bool pictureDirty_ = false;
};

} // namespace vesk
