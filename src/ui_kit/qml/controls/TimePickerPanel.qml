import QtQuick
import Vesk.Core
import Vesk.UiKit

// The time picker's card: the hour/minute switch, the two typed fields, the clock dial and the
// cancel and confirm buttons. AppTimePickerState keeps the fields and the dial in step.
Item {
    id: root

    property int initialHour: 0
    property int initialMinute: 0
    property string language: I18n.language !== "" ? I18n.language : "fa"
    // Called with the picked timeOfDay.
    property var confirmAction: null
    property var cancelAction: null

    readonly property AppTimePickerState pickerState: pickerState
    readonly property ClockDial dial: dial

    implicitWidth: 350
    // A popup's content does not inherit the window's mirroring: the card sets its own, so
    // that the header and the switch read from the right in a right-to-left language.
    LayoutMirroring.enabled: I18n.isRightToLeftLanguage(root.language)
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + 32

    AppTimePickerState {
        id: pickerState
        initialHour: root.initialHour
        initialMinute: root.initialMinute
        language: root.language
    }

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
        border.width: 1
        border.color: AppColors.border
    }

    Column {
        id: column
        x: 18
        y: 16
        width: root.width - 36
        spacing: 12

        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                objectName: "headerIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 10
                color: AppColors.text8
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/timer_outline.svg"
                    size: 18
                    color: AppColors.text
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 46
                spacing: 2
                AppText {
                    width: parent.width
                    text: qsTrId("time_picker.title")
                    fontSize: 14
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: qsTrId("time_picker.subtitle")
                    fontSize: 12
                    color: AppColors.text80
                }
            }
        }

        AppSegmentedControl {
            objectName: "modeSwitch"
            anchors.horizontalCenter: parent.horizontalCenter
            value: pickerState.viewMode
            // A quiet grey box marks the mode: the dial, not the switch, is what the eye follows.
            options: [
                AppSegmentOption {
                    value: AppTimePickerState.Hour
                    label: qsTrId("tasks.hour")
                    indicatorColor: AppColors.text8
                },
                AppSegmentOption {
                    value: AppTimePickerState.Minute
                    label: qsTrId("tasks.minute")
                    indicatorColor: AppColors.text8
                }
            ]
            changedAction: function (value) {
                pickerState.viewMode = value;
            }
        }

        // The fields read left to right in every language, as a clock does.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: fields.implicitWidth + 24
            height: 36
            radius: 18
            color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.3)
            border.width: 1
            border.color: AppColors.text8
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Row {
                id: fields
                anchors.centerIn: parent
                spacing: 6
                TimePickerField {
                    id: hourField
                    objectName: "hourField"
                    anchors.verticalCenter: parent.verticalCenter
                    text: pickerState.hourText
                    language: root.language
                    active: pickerState.viewMode === AppTimePickerState.Hour
                    editAction: function (text) {
                        pickerState.editHour(text);
                    }
                    tapAction: function () {
                        pickerState.viewMode = AppTimePickerState.Hour;
                    }
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: ":"
                    language: "en"
                    fontSize: 14
                    weight: 700
                    color: AppColors.text80
                }
                TimePickerField {
                    objectName: "minuteField"
                    anchors.verticalCenter: parent.verticalCenter
                    text: pickerState.minuteText
                    language: root.language
                    active: pickerState.viewMode === AppTimePickerState.Minute
                    editAction: function (text) {
                        pickerState.editMinute(text);
                    }
                    tapAction: function () {
                        pickerState.viewMode = AppTimePickerState.Minute;
                    }
                }
            }
        }

        Column {
            width: parent.width
            spacing: 4

            Item {
                width: parent.width
                height: 208
                ClockDial {
                    id: dial
                    objectName: "clockDial"
                    anchors.centerIn: parent
                    mode: pickerState.viewMode
                    hour: pickerState.shownHour
                    minute: pickerState.shownMinute
                    usePersianDigits: root.language === "fa" || root.language === "ar"
                    hourAction: function (hour) {
                        pickerState.setHour(hour);
                    }
                    minuteAction: function (minute) {
                        pickerState.setMinute(minute);
                    }
                    keyAction: function (key) {
                        return pickerState.dialKey(key);
                    }
                }
            }

            Row {
                width: parent.width
                spacing: 8
                AppButton {
                    objectName: "cancelButton"
                    width: (parent.width - 8) / 2
                    label: qsTrId("time_picker.cancel")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Sm
                    borderRadius: 999
                    pressAction: function () {
                        if (typeof root.cancelAction !== "function")
                            return;
                        const act = root.cancelAction;
                        act();
                    }
                }
                AppButton {
                    objectName: "confirmButton"
                    width: (parent.width - 8) / 2
                    label: qsTrId("time_picker.confirm")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Sm
                    borderRadius: 999
                    pressAction: pickerState.valid ? function () {
                        if (typeof root.confirmAction !== "function")
                            return;
                        const act = root.confirmAction;
                        act(pickerState.result());
                    } : null
                }
            }
        }
    }
}
