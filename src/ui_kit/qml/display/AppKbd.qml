import QtQuick
import Vesk.UiKit

// A keyboard-key caption ("Ctrl K"): a small pill that always reads left to right, in the
// Latin face, whatever the interface language.
Rectangle {
    id: root

    enum Variant {
        Container,
        Standard
    }

    property string caption: ""
    property int variant: AppKbd.Standard

    readonly property bool bordered: variant === AppKbd.Container

    visible: caption !== ""
    implicitWidth: caption === "" ? 0 : label.implicitWidth + 12
    implicitHeight: caption === "" ? 0 : label.implicitHeight + 4
    radius: height / 2
    color: variant <= AppKbd.Standard ? AppColors.text8 : "transparent"
    border.width: bordered ? 0.5 : 0
    border.color: AppColors.border
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    AppText {
        id: label
        anchors.centerIn: parent
        text: root.caption
        fontSize: 10
        weight: 600
        language: "en"
        color: AppColors.text80
        horizontalAlignment: Text.AlignHCenter
    }
}
