import QtQuick
import Vesk.Core
import Vesk.UiKit

// The date between messages and activities in the interface language's words and digits
// ("امروز" in Persian, "Today" in English for today).
Item {
    id: root

    property date date: new Date()
    property string language: I18n.language !== "" ? I18n.language : "fa"

    implicitWidth: pill.width
    implicitHeight: pill.height + 12

    Rectangle {
        id: pill
        anchors.centerIn: parent
        width: row.implicitWidth + 20
        height: row.implicitHeight + 8
        radius: height / 2
        color: AppColors.dark ? AppColors.surface40 : AppColors.card
        border.width: 0.8
        border.color: AppColors.border

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/calendar_outline.svg"
                size: 12
                color: AppColors.text80
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "dateText"
                text: CalendarDates.formatAppDate(root.date, root.language, CalendarDates.Shamsi, false, true)
                fontSize: 10
                weight: 600
                language: root.language
                color: AppColors.text80
            }
        }
    }
}
