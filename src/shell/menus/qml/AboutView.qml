import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// What About shows: the logo, the product's name and version, a short description and the way
// to the product's web site.
Item {
    id: root

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: parent
        radius: 20
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: AppColors.card
    }

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: AppColors.textTone(6)

            AppIcon {
                anchors.centerIn: parent
                asset: "assets/logos/vesk_logo.svg"
                size: 36
                color: AppColors.text
            }
        }

        Column {
            width: parent.width
            spacing: 2

            AppText {
                width: parent.width
                text: qsTrId("shell.app_title")
                fontSize: 18
                lineHeightPx: 22
                weight: 700
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppText {
                objectName: "aboutVersion"
                width: parent.width
                // The version reads left to right inside the sentence of any language.
                text: I18n.fill(qsTrId("app_menu.about.version"), ["\u2066" + AppMenu.versionName + "\u2069"])
                fontSize: 12
                lineHeightPx: 16
                weight: 600
                color: AppColors.text80
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        AppText {
            objectName: "aboutDescription"
            width: parent.width
            text: qsTrId("app_menu.about.description")
            fontSize: 12
            lineHeightPx: 16
            weight: 500
            color: AppColors.text80
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }

        Item {
            width: parent.width
            height: website.implicitHeight + 4

            AppButton {
                id: website
                objectName: "aboutWebsite"
                y: 4
                width: parent.width
                label: qsTrId("app_menu.about.website")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: () => AppMenu.openWebsite()
            }
        }
    }
}
