/*
 * Shows a still copy of another item. capture() asks Qt Quick for an image, the result's ready
 * signal moves it into picture_, and the next updatePaintNode() makes a texture of it. pending_
 * marks the one request whose answer still counts, and pictureDirty_ tells the paint step that the
 * node's texture no longer matches picture_.
 */
#include "snapshot_layer.h"

#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace vesk {

SnapshotLayer::SnapshotLayer(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode().
    setFlag(ItemHasContents);
}

bool SnapshotLayer::capture(QQuickItem *source)
{
    // Dropped before the checks, so an older request cannot answer after this one has failed.
    pending_.reset();
    QQuickWindow *window = source ? source->window() : nullptr;
    QString error;
    if (!window || !window->isVisible())
        error = QStringLiteral("no window shows the content");
    else if (source->width() <= 0 || source->height() <= 0)
        error = QStringLiteral("the content has no size");
    if (error.isEmpty()) {
        const qreal ratio = window->effectiveDevicePixelRatio();
        // Rounded up so that a fraction keeps its pixel: a width of 100.5 at ratio 1.5 is 150.75
        // and becomes 151.
        const QSize pixels(int(std::ceil(source->width() * ratio)),
                           int(std::ceil(source->height() * ratio)));
        pending_ = source->grabToImage(pixels);
        if (!pending_)
            error = QStringLiteral("the content cannot be drawn to a picture");
    }
    if (!error.isEmpty()) {
        Q_EMIT failed(error);
        return false;
    }
    // The lambda takes the bare pointer and only compares it; a shared one, stored in the result's
    // own connection, would keep the result alive.
    const QQuickItemGrabResult *request = pending_.data();
    const qreal ratio = window->effectiveDevicePixelRatio();
    connect(request, &QQuickItemGrabResult::ready, this, [this, request, ratio] {
        // A newer request, or a release, made this one stale.
        if (pending_.data() != request)
            return;
        QImage picture = pending_->image();
        pending_.reset();
        if (picture.isNull()) {
            Q_EMIT failed(QStringLiteral("the picture came back empty"));
            return;
        }
        picture.setDevicePixelRatio(ratio);
        picture_ = std::move(picture);
        pictureDirty_ = true;
        update();
        Q_EMIT pictureChanged();
        Q_EMIT captured();
    });
    return true;
}

void SnapshotLayer::release()
{
    pending_.reset();
    if (picture_.isNull())
        return;
    picture_ = QImage();
    pictureDirty_ = true;
    update();
    Q_EMIT pictureChanged();
}

QSGNode *SnapshotLayer::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    // A new picture gets a new node: the old node takes its texture with it.
    if (node && (pictureDirty_ || picture_.isNull() || width() <= 0 || height() <= 0)) {
        delete node;
        node = nullptr;
    }
    // Cleared even when nothing is drawn: no node is left then, so a later size builds one from
    // picture_ anyway.
    pictureDirty_ = false;
    if (picture_.isNull() || width() <= 0 || height() <= 0)
        return nullptr;
    if (!node) {
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(picture_));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    // Set at each paint, so a resize stretches the same texture without a new upload.
    node->setRect(boundingRect());
    return node;
}

} // namespace vesk
