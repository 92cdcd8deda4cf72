import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The kit's components one by one, each on its own small tile, for the screenshot test to
// compare with the stored references in both themes and both directions. Every component
// with a direction has a tile; nothing here moves (motion is off, dates are fixed).
// Delegates reach the page's sample text and direction through its id: the components here
// are handed to the kit's loaders, which refuse components bound to their file (the form that
// would let qmllint see the id), so those lines turn the unqualified-access check off.
Flow {
    id: root

    property bool rightToLeft: false
    readonly property string sample: rightToLeft ? "طرح جدید" : "New design"
    // The stand-in backend's picture, by the path the server writes.
    readonly property string picture: "/media/avatars/demo.png"
    readonly property string inlineSvg: "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><circle cx='12' cy='12' r='10' fill='#41A375'/><path d='M7 12h10M12 7v10' stroke='#FFFFFF' stroke-width='2.4' stroke-linecap='round'/></svg>"
    // Inline, base64, server path, network SVG, tinted asset, and a local file (the letter).
    readonly property var pictureSources: [inlineSvg, "data:image/svg+xml;base64," + Qt.btoa(inlineSvg), picture, "/media/logos/demo.svg", "assets/icons/common/user_bold.svg", "file:///etc/hostname"]

    width: 940
    spacing: 4
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    component Case: Rectangle {
        default property alias content: body.data
        // Tiles are found by this name; it names their screenshots too.
        property string caseName
        color: AppColors.background
        Item {
            id: body
            anchors.fill: parent
            anchors.margins: 8
        }
    }

    Case {
        caseName: "progress_bar"
        width: 280
        height: 72
        AppLoadingProgress {
            anchors.fill: parent
            label: root.sample
            progress: 0.99
            showBar: true
            receivedBytes: 3114270
            totalBytes: 3145728
            cancelAction: function () {}
        }
    }
    Case {
        caseName: "progress_spinner"
        width: 280
        height: 44
        AppLoadingProgress {
            anchors.fill: parent
            label: root.sample
            progress: 0.42
            motionEnabled: false
        }
    }
    Case {
        caseName: "progress_indeterminate"
        width: 280
        height: 44
        AppLoadingProgress {
            anchors.fill: parent
            label: root.sample
            showBar: true
            motionEnabled: false
        }
    }
    Case {
        caseName: "workspace_row"
        width: 240
        height: 60
        WorkspaceIdentityRow {
            anchors.fill: parent
            name: root.sample
            badge: Component {
                AppBadge {
                    label: "Pro"
                    variant: ColorRole.Primary
                }
            }
        }
    }
    Case {
        caseName: "invitation_row"
        width: 240
        height: 40
        InvitationDetailRow {
            anchors.fill: parent
            label: root.sample
            leading: Component {
                AppIcon {
                    asset: "assets/icons/common/calendar_outline.svg"
                    size: 14
                    color: AppColors.text60
                }
            }
            trailing: Component {
                AppBadge {
                    count: 3
                    variant: ColorRole.Info
                }
            }
        }
    }
    Case {
        caseName: "toasts"
        width: 300
        height: 168
        Column {
            anchors.left: parent.left
            spacing: 8
            Repeater {
                model: 4
                AppToastCard {
                    required property int index
                    width: implicitWidth
                    height: implicitHeight
                    variant: ColorRole.Info + index
                    message: root.rightToLeft ? "تغییرات ذخیره شد" : "Changes saved" // qmllint disable unqualified
                    rightToLeft: root.rightToLeft // qmllint disable unqualified
                }
            }
        }
    }
    Case {
        caseName: "toast_action"
        width: 420
        height: 56
        AppToastCard {
            width: implicitWidth
            height: implicitHeight
            variant: ColorRole.Error
            message: qsTrId("workspace.management.insufficient_wallet_balance")
            actionLabel: qsTrId("workspace.management.charge_wallet_button")
            hasAction: true
            rightToLeft: root.rightToLeft
        }
    }
    Case {
        caseName: "chips"
        width: 420
        height: 100
        Flow {
            anchors.fill: parent
            spacing: 6
            Repeater {
                model: [ColorRole.Surface, ColorRole.Primary, ColorRole.Accent, ColorRole.Info, ColorRole.Success, ColorRole.Warning, ColorRole.Error, ColorRole.Secondary]
                AppChip {
                    required property int modelData
                    label: root.sample // qmllint disable unqualified
                    variant: modelData
                    tapAction: function () {}
                }
            }
            AppChip {
                label: root.sample
                variant: ColorRole.Secondary
                isSelected: true
                removeAction: function () {}
            }
        }
    }
    Case {
        caseName: "project_chips"
        width: 300
        height: 40
        Row {
            spacing: 6
            AppProjectChip {
                name: root.sample
                projectColor: "#3D4351"
            }
            AppProjectChip {
                name: root.sample
                iconName: "wallet"
                projectColor: "#B84279"
            }
        }
    }
    Case {
        caseName: "badges"
        width: 560
        height: 84
        Row {
            spacing: 6
            Repeater {
                model: [ColorRole.Neutral, ColorRole.Primary, ColorRole.Accent, ColorRole.Info, ColorRole.Success, ColorRole.Warning, ColorRole.Error, ColorRole.Secondary]
                Column {
                    required property int modelData
                    spacing: 4
                    AppBadge {
                        label: "Soft"
                        variant: parent.modelData
                        badgeStyle: AppBadgeLook.Soft
                    }
                    AppBadge {
                        label: "Outline"
                        variant: parent.modelData
                        badgeStyle: AppBadgeLook.Outline
                    }
                    AppBadge {
                        label: "Filled"
                        variant: parent.modelData
                        badgeStyle: AppBadgeLook.Filled
                    }
                }
            }
        }
    }
    Case {
        caseName: "badge_leading"
        width: 200
        height: 36
        Row {
            spacing: 6
            AppBadge {
                label: root.sample
                variant: ColorRole.Primary
                leading: Component {
                    AppLetterAvatar {
                        text: "V"
                        size: 10
                    }
                }
            }
            AppBadge {
                count: 1200
                variant: ColorRole.Error
                badgeStyle: AppBadgeLook.Filled
            }
        }
    }
    Case {
        caseName: "avatars"
        width: 330
        height: 56
        Row {
            spacing: 8
            AppAvatar {
                anchors.verticalCenter: parent.verticalCenter
                name: "Mina"
                size: 40
                cornerRadius: 12
                soft: true
            }
            AppAvatar {
                anchors.verticalCenter: parent.verticalCenter
                name: "Mina"
                size: 40
                cornerRadius: 12
                source: root.picture
            }
            AppAvatar {
                anchors.verticalCenter: parent.verticalCenter
                name: "سارا"
                size: 40
            }
            UserAvatarView {
                anchors.verticalCenter: parent.verticalCenter
                name: "Reza"
                size: 40
                online: true
            }
            UserAvatarView {
                anchors.verticalCenter: parent.verticalCenter
                name: ""
                size: 32
            }
            UserAvatarView {
                anchors.verticalCenter: parent.verticalCenter
                name: "Ali"
                size: 40
                imageUrl: root.picture
                online: true
            }
            AppLetterAvatar {
                anchors.verticalCenter: parent.verticalCenter
                text: "V"
                size: 18
            }
        }
    }
    Case {
        caseName: "avatar_stack"
        width: 160
        height: 40
        Row {
            spacing: 12
            AppAvatarStack {
                people: [{
                        "name": "Ali"
                    }, {
                        "name": "Sara"
                    }, {
                        "name": "Mina",
                        "imageUrl": root.picture
                    }, {
                        "name": "Reza"
                    }, {
                        "name": "Omid"
                    }]
                maxVisible: 3
                size: 24
                overlap: 8
            }
            AppAvatarStack {
                people: []
                totalCount: 4
                size: 24
            }
        }
    }
    Case {
        caseName: "selection_controls"
        width: 300
        height: 40
        Row {
            spacing: 10
            AppRadioOption {
                value: 1
                groupValue: 1
                label: root.sample
            }
            AppRadioOption {
                value: 2
                groupValue: 1
                label: root.sample
            }
            AppCheckbox {
                value: true
                changedAction: function () {}
            }
            AppCheckbox {
                value: false
                changedAction: function () {}
            }
        }
    }
    Case {
        caseName: "language_toggle"
        width: 170
        height: 40
        Row {
            spacing: 10
            LanguageToggle {
                currentLanguageCode: "fa"
            }
            LanguageToggle {
                currentLanguageCode: "en"
            }
        }
    }
    Case {
        caseName: "share_menu"
        width: 230
        height: 96
        ShareDeleteMenu {
            shareAction: function () {}
            deleteAction: function () {}
        }
    }
    Case {
        caseName: "caption_buttons"
        width: 160
        height: 40
        Row {
            spacing: 12
            WindowCaptionButtons {
            }
            AppIconToggle {
                isActive: true
                activeIcon: "assets/icons/common/sun_bold.svg"
                inactiveIcon: "assets/icons/common/sun_bold.svg"
            }
            AppIconToggle {
                isActive: false
                activeIcon: "assets/icons/common/moon_bold.svg"
                inactiveIcon: "assets/icons/common/moon_bold.svg"
            }
        }
    }
    Case {
        caseName: "text_fields"
        width: 280
        height: 290
        Column {
            width: parent.width
            spacing: 8
            AppTextField {
                width: parent.width
                label: root.sample
                hint: root.sample
            }
            AppTextField {
                width: parent.width
                label: root.sample
                initialValue: root.sample
                errorText: root.sample
                pill: true
                size: AppTextField.Md
            }
            AppTextField {
                width: parent.width
                isPhone: true
                initialValue: "9123456789"
                size: AppTextField.Md
                pill: true
            }
            AppTextField {
                width: parent.width
                maxLines: 3
                initialValue: root.sample
            }
        }
    }
    Case {
        caseName: "buttons"
        width: 300
        height: 44
        Row {
            spacing: 8
            AppButton {
                label: root.sample
                leading: "assets/icons/common/plus_outline.svg"
                pressAction: function () {}
            }
            AppButton {
                label: root.sample
                variant: AppButtonLook.Outline
                leading: "assets/icons/common/share_outline.svg"
                pressAction: function () {}
            }
        }
    }
    Case {
        caseName: "small_views"
        width: 360
        height: 44
        Row {
            spacing: 8
            PillGroup {
                AppButton {
                    label: root.sample
                    variant: AppButtonLook.Ghost
                    size: AppButtonLook.Xs
                    pressAction: function () {}
                }
                AppButton {
                    label: root.sample
                    variant: AppButtonLook.Neutral
                    size: AppButtonLook.Xs
                    pressAction: function () {}
                }
            }
            DateSeparatorChip {
                date: new Date(2024, 2, 19)
            }
            TaskCountsPill {
                commentCount: 0
                loadedComments: 3
                attachmentCount: 2
            }
        }
    }
    Case {
        caseName: "skeleton_rows"
        width: 300
        height: 150
        AppLoadingSkeleton {
            width: 280
            layout: AppLoadingSkeleton.Rows
            itemCount: 2
            motionEnabled: false
        }
    }
    Case {
        caseName: "skeleton_conversation"
        width: 300
        height: 230
        AppLoadingSkeleton {
            width: 280
            layout: AppLoadingSkeleton.Conversation
            itemCount: 2
            motionEnabled: false
        }
    }
    Case {
        caseName: "tooltip_card"
        width: 200
        height: 48
        AppTooltipCard {
            anchors.centerIn: parent
            message: root.sample
        }
    }
    Case {
        caseName: "dividers"
        width: 200
        height: 48
        Row {
            anchors.fill: parent
            spacing: 12
            AppDivider {
                width: 80
                anchors.verticalCenter: parent.verticalCenter
            }
            AppDivider {
                vertical: true
                height: parent.height
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: root.sample
            }
        }
    }
    Case {
        caseName: "search_fields"
        width: 480
        height: 52
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppSearchField {
                width: 220
                height: 32
                placeholder: root.sample
            }
            AppSearchField {
                width: 220
                height: 34
                initialValue: root.sample
            }
        }
    }
    Case {
        caseName: "switches"
        width: 140
        height: 36
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppSwitch {
                value: true
                changedAction: function () {}
            }
            AppSwitch {
                value: false
                changedAction: function () {}
            }
            AppSwitch {
                value: true
            }
        }
    }
    Case {
        caseName: "segmented_control"
        width: 420
        height: 96
        Column {
            anchors.left: parent.left
            spacing: 8
            AppSegmentedControl {
                value: "week"
                options: [
                    AppSegmentOption {
                        value: "day"
                        label: root.rightToLeft ? "روز" : "Day"
                    },
                    AppSegmentOption {
                        value: "week"
                        label: root.rightToLeft ? "هفته" : "Week"
                        count: 3
                    },
                    AppSegmentOption {
                        value: "month"
                        label: root.rightToLeft ? "ماه" : "Month"
                        count: 12
                        prominent: true
                    },
                    AppSegmentOption {
                        value: "year"
                        label: root.rightToLeft ? "سال" : "Year"
                        badgeText: "New"
                    }
                ]
            }
            AppSegmentedControl {
                value: 1
                height: 28
                segmentHeight: 24
                segmentPadding: 8
                options: [
                    AppSegmentOption {
                        value: 0
                        icon: Component {
                            AppIcon {
                                property color contentColor: "transparent"
                                property bool selected: false
                                asset: "assets/icons/common/calendar_outline.svg"
                                size: 14
                                color: contentColor
                            }
                        }
                    },
                    AppSegmentOption {
                        value: 1
                        label: root.sample
                        icon: Component {
                            AppIcon {
                                property color contentColor: "transparent"
                                property bool selected: false
                                asset: "assets/icons/common/folder_file_outline.svg"
                                size: 14
                                color: contentColor
                            }
                        }
                    }
                ]
            }
        }
    }
    Case {
        caseName: "icon_label_row"
        width: 300
        height: 64
        Column {
            width: parent.width
            spacing: 8
            AppIconLabelRow {
                width: parent.width
                label: root.sample
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/calendar_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    AppBadge {
                        label: root.sample // qmllint disable unqualified
                        variant: ColorRole.Info
                    }
                }
            }
            AppIconLabelRow {
                width: parent.width
                label: root.rightToLeft ? "برچسبی بسیار طولانی که باید کوتاه شود" : "A very long label that has to be cut"
                icon: Component {
                    AppIcon {
                        asset: "assets/icons/common/user_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                }
                value: Component {
                    AppText {
                        text: root.sample // qmllint disable unqualified
                        fontSize: 12
                    }
                }
            }
        }
    }
    Case {
        caseName: "add_pill"
        width: 220
        height: 40
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppAddPillButton {
                label: root.sample
            }
            AppAddPillButton {
                label: root.sample
                fillColor: AppColors.primary12
                textColor: AppColors.primarySoftContent
            }
        }
    }
    Case {
        caseName: "hover_icon_buttons"
        width: 140
        height: 44
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppHoverIconButton {
                icon: "assets/icons/common/plus_outline.svg"
                tapAction: function () {}
            }
            AppHoverIconButton {
                icon: "assets/icons/common/share_outline.svg"
                tapAction: function () {}
                active: true
            }
            AppHoverIconButton {
                icon: "assets/icons/common/refresh_right_outline.svg"
            }
        }
    }
    Case {
        caseName: "dropdown_items"
        width: 236
        height: 196
        Column {
            width: 220
            spacing: 4
            AppDropdownItem {
                width: parent.width
                label: root.sample
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/calendar_outline.svg"
                        size: 14
                        color: AppColors.text
                    }
                }
            }
            AppDropdownItem {
                width: parent.width
                label: root.sample
                selected: true
                trailing: Component {
                    AppIcon {
                        asset: "assets/icons/common/checkmark_outline.svg"
                        size: 12
                        color: AppColors.success
                    }
                }
            }
            AppDropdownItem {
                width: parent.width
                label: root.sample
                variant: AppDropdownItemLook.Secondary
                highlighted: true
            }
            AppDropdownItem {
                width: parent.width
                label: root.sample
                variant: AppDropdownItemLook.Success
                selected: true
            }
            AppDropdownItem {
                width: parent.width
                label: qsTrId("common.delete")
                variant: AppDropdownItemLook.Error
                selected: true
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/delete_outline.svg"
                        size: 14
                        color: AppColors.error
                    }
                }
            }
            AppDropdownItem {
                width: parent.width
                label: root.sample
                centerLabel: true
            }
        }
    }
    Case {
        caseName: "select_dropdown"
        width: 440
        height: 150
        Row {
            spacing: 8
            AppSelectDropdown {
                value: 1
                label: root.sample
                borderColor: AppColors.border
                options: [{
                        "value": 1,
                        "label": root.sample
                    }]
            }
            AppSelectDropdown {
                value: 1
                label: root.sample
                fillColor: AppColors.success12
                textColor: AppColors.successSoftContent
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/star_5_bold.svg"
                        size: 12
                        color: AppColors.successSoftContent
                    }
                }
            }
            // The open menu's look, drawn in place.
            AppMenuPanel {
                width: 170
                spacing: 4
                AppDropdownItem {
                    width: parent.width
                    label: root.sample
                    selected: true
                    trailing: Component {
                        AppIcon {
                            asset: "assets/icons/common/checkmark_outline.svg"
                            size: 12
                            color: AppColors.success
                        }
                    }
                }
                AppDropdownItem {
                    width: parent.width
                    label: qsTrId("common.share")
                }
                AppDropdownItem {
                    width: parent.width
                    label: qsTrId("common.delete")
                    variant: AppDropdownItemLook.Error
                }
            }
        }
    }
    Case {
        caseName: "fading_scroll_view"
        width: 220
        height: 200
        AppFadingScrollView {
            anchors.fill: parent
            flickable: fadingList
            backgroundColor: AppColors.background
            ListView {
                id: fadingList
                anchors.fill: parent
                model: 12
                // Scrolled into the middle: more to see at both ends.
                Component.onCompleted: contentY = 60
                delegate: Item {
                    required property int index
                    width: ListView.view.width
                    height: 32
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        text: root.sample + " " + (parent.index + 1) // qmllint disable unqualified
                        fontSize: 14
                    }
                }
            }
        }
    }
    Case {
        caseName: "highlight_pulse"
        width: 320
        height: 60
        Row {
            spacing: 8
            Repeater {
                model: [0, 0.6]
                HighlightPulse {
                    required property real modelData
                    width: 150
                    height: 44
                    value: modelData
                    AppText {
                        anchors.left: parent.left
                        text: root.sample // qmllint disable unqualified
                        fontSize: 14
                    }
                }
            }
        }
    }
    Case {
        caseName: "tab_view"
        width: 220
        height: 64
        AppAnimatedTabView {
            id: caseTabs
            anchors.fill: parent
            keys: ["first", "second"]
            currentKey: "second"
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                AppText {
                    anchors.centerIn: parent
                    text: root.sample + " · " + caseTabs.shownKey
                    fontSize: 14
                }
            }
        }
    }
    Case {
        caseName: "skeleton_bone_alone"
        width: 220
        height: 40
        Row {
            spacing: 8
            SkeletonBone {
                width: 120
                height: 14
                borderRadius: 4
                motionEnabled: false
            }
            SkeletonBone {
                width: 24
                height: 24
                circle: true
                motionEnabled: false
            }
        }
    }
    Case {
        caseName: "avatar_sources"
        width: 300
        height: 104
        Column {
            spacing: 8
            Row {
                spacing: 8
                Repeater {
                    model: root.pictureSources
                    AppAvatar {
                        required property string modelData
                        name: "Mina"
                        size: 40
                        source: modelData
                    }
                }
            }
            Row {
                spacing: 8
                Repeater {
                    model: root.pictureSources
                    UserAvatarView {
                        required property string modelData
                        name: "Reza"
                        size: 40
                        borderWidth: 1
                        imageUrl: modelData
                    }
                }
            }
        }
    }
    Case {
        caseName: "date_picker"
        width: 366
        height: 500
        DatePickerPanel {
            width: 350
            height: implicitHeight
            // 10 Farvardin 1404: the month opens on a Friday and holds the Nowruz holidays.
            initialDate: CalendarDates.calendarDateToGregorian(1404, 1, 10, CalendarDates.Shamsi)
            minimumDate: CalendarDates.calendarDateToGregorian(1404, 1, 3, CalendarDates.Shamsi)
        }
    }
    Case {
        caseName: "date_picker_months"
        width: 366
        height: 500
        DatePickerPanel {
            id: monthsPicker
            width: 350
            height: implicitHeight
            calendarSystem: CalendarDates.Gregorian
            initialDate: new Date(2025, 4, 20)
            maximumDate: new Date(2025, 7, 15)
            Component.onCompleted: monthsPicker.pickerState.toggleMonths()
        }
    }
    Case {
        caseName: "time_picker"
        width: 366
        height: 470
        TimePickerPanel {
            width: 350
            height: implicitHeight
            initialHour: 15
            initialMinute: 42
        }
    }
    Case {
        caseName: "clock_dial_minutes"
        width: 220
        height: 220
        ClockDial {
            mode: AppTimePickerState.Minute
            hour: 9
            minute: 42
            usePersianDigits: root.rightToLeft
        }
    }
    Case {
        caseName: "painters"
        width: 300
        height: 80
        AppText {
            id: paintedLabel
            y: 4
            width: 240
            text: root.rightToLeft ? "برچسب سبز و برچسب آبی" : "a green label and a blue one"
            fontSize: 13
        }
        LabelsPainter {
            anchors.fill: paintedLabel
            z: -1
            text: paintedLabel.text
            font: paintedLabel.font
            // Where the label's lines stand: its start edge, on the right when mirrored.
            horizontalAlignment: root.rightToLeft ? Text.AlignRight : Text.AlignLeft
            ranges: root.rightToLeft ? [[0, 9], [12, 21]] : [[2, 13], [20, 28]]
            fillColor: AppColors.primary12
            strokeColor: AppColors.primary40
        }
        DashedLinePainter {
            x: 250
            width: 12
            height: 60
            color: AppColors.text60
        }
    }
    Case {
        caseName: "tag_color_swatches"
        width: 232
        height: 72
        TagEditorState {
            id: swatchChoices
        }
        Column {
            spacing: 8
            Repeater {
                // The neutral swatch chosen, then the info swatch.
                model: [0, 3]
                Row {
                    id: swatchRow
                    required property int modelData
                    spacing: 8
                    Repeater {
                        model: swatchChoices.choices // qmllint disable unqualified
                        TagColorSwatch {
                            required property tagColorChoice modelData
                            choice: modelData
                            selected: modelData.position === swatchRow.modelData // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
    Case {
        caseName: "user_list_rows"
        width: 300
        height: 164
        Column {
            width: parent.width
            spacing: 2
            AppUserListRow {
                width: parent.width
                user: UserRows.person({
                        "id": "u1",
                        "display_name": root.rightToLeft ? "رضا کریمی" : "Reza Karimi",
                        "username_handle": "reza",
                        "phone": "09121111111",
                        "avatar": root.picture
                    })
            }
            AppUserListRow {
                width: parent.width
                highlighted: true
                user: UserRows.person({
                        "id": "u2",
                        "full_name": "Maryam Sadeghi",
                        "identifier": "09122222222",
                        "phone": "09122222222"
                    })
            }
            // Neither name: the handle stands in for it.
            AppUserListRow {
                width: parent.width
                user: UserRows.person({
                        "id": "u3",
                        "username_handle": "omid"
                    })
            }
        }
    }
    Case {
        caseName: "member_field"
        width: 340
        height: 64
        AppTextController {
            id: memberText
            text: root.rightToLeft ? "رض" : "Re"
        }
        UserMentionPicker {
            width: parent.width
            controller: memberText
            size: AppTextField.Md
            hint: qsTrId("common.search")
            motionEnabled: false
            trailing: Component {
                WorkspaceRoleDropdown {
                    height: 26
                    value: WorkspaceRoleChoices.Manager
                }
            }
        }
    }
    Case {
        caseName: "role_dropdowns"
        width: 300
        height: 48
        Row {
            spacing: 8
            WorkspaceRoleDropdown {
                height: 32
                value: WorkspaceRoleChoices.Manager
            }
            WorkspaceRoleDropdown {
                height: 26
                value: WorkspaceRoleChoices.Guest
            }
            WorkspaceRoleDropdown {
                height: 26.5
                value: WorkspaceRoleChoices.Member
            }
        }
    }
    Case {
        caseName: "fading_scroll_view_rounded"
        width: 220
        height: 200
        // A card of rounded corners whose list runs under its corners: rounded with it.
        AppFadingScrollView {
            anchors.fill: parent
            flickable: roundedList
            backgroundColor: AppColors.card
            borderRadius: 16
            cornerColor: AppColors.background
            ListView {
                id: roundedList
                anchors.fill: parent
                model: 12
                Component.onCompleted: contentY = 60
                delegate: Rectangle {
                    required property int index
                    width: ListView.view.width
                    height: 32
                    color: index % 2 ? AppColors.primary12 : AppColors.card
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        text: root.sample + " " + (parent.index + 1) // qmllint disable unqualified
                        fontSize: 14
                    }
                }
            }
        }
    }
    Case {
        caseName: "row_action_buttons"
        width: 240
        height: 48
        // A list row as the settings lists draw it, the edit and delete pair at its end.
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            AppText {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: root.sample
                fontSize: 13
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                RowActionButton {
                    tooltip: root.sample
                    tapAction: function () {}
                }
                RowActionButton {
                    isDelete: true
                    tooltip: root.sample
                    tapAction: function () {}
                }
            }
        }
    }
    Case {
        caseName: "task_feed_toolbar_row"
        width: 560
        height: 48
        TaskFeedToolbarRow {
            anchors.verticalCenter: parent.verticalCenter
            start: AppText {
                text: root.sample
                fontSize: 16
                weight: 700
            }
            center: AppSegmentedControl {
                value: "mine"
                options: [
                    AppSegmentOption {
                        value: "mine"
                        label: root.rightToLeft ? "من" : "Mine"
                        count: 4
                    },
                    AppSegmentOption {
                        value: "following"
                        label: root.rightToLeft ? "دنبال‌شده" : "Following"
                    }
                ]
            }
            end: AppButton {
                label: root.rightToLeft ? "جدید" : "New"
                size: AppButtonLook.Xs
                pressAction: function () {}
            }
        }
    }
}
