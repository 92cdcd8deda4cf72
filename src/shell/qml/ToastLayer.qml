import QtQuick
import QtQuick.Templates as T

// The toasts' place above every dialog, sheet and menu and their scrims: a pop-up of its own in
// the window's overlay, stacked over all the others, so that a toast shown over an open dialog
// (a failed print, a copied link) can be read and tapped. The pop-up's own box is empty and
// takes no input; what stands on `stage`, as large as the host, is drawn over the window.
T.Popup {
    id: root

    required property Item host
    readonly property alias stage: stage

    parent: T.Overlay.overlay
    z: 10000
    x: 0
    y: 0
    width: 0
    height: 0
    padding: 0
    modal: false
    dim: false
    focus: false
    closePolicy: T.Popup.NoAutoClose
    background: null

    contentItem: Item {
    }

    // A child of the pop-up's content, outside the deferred content item so that it can be named.
    Item {
        id: stage
        width: root.host.width
        height: root.host.height
    }
}
