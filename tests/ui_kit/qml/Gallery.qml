import QtQuick
import Vesk.Core
import Vesk.UiKit

// Every view of the kit on one page, in sections that the screenshot test saves one by one.
// Delegates reach the page's sample text and direction through its id: the components here
// are handed to the kit's loaders, which refuse components bound to their file (the form that
// would let qmllint see the id), so those lines turn the unqualified-access check off.
Rectangle {
    id: root

    property bool rightToLeft: false
    readonly property var sections: [themeText, avatars, smallViews, toasts, loading, badges, buttons, chips, fields, switches, inputControls, menus, pickers, editors]
    readonly property string sample: rightToLeft ? "طرح جدید" : "New design"

    width: 920
    height: column.implicitHeight + 32
    color: AppColors.background
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    component Section: Rectangle {
        id: section
        default property alias content: body.data
        property string title
        width: 888
        height: body.implicitHeight + 80
        color: AppColors.background
        AppText {
            x: 8
            y: 6
            text: section.title
            fontSize: 12
            weight: 700
            color: AppColors.text60
            language: "en"
        }
        Flow {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 8
            y: 30
            spacing: 12
        }
    }

    Column {
        id: column
        x: 16
        y: 16
        spacing: 8

        Section {
            id: themeText
            objectName: "theme_text"
            title: "colour roles and type scale"
            Repeater {
                model: ["text", "text80", "text60", "text40", "text8", "border", "background", "primary", "primary12", "primarySoft", "accent", "accent12", "info", "info12", "success", "success12", "warning", "warning12", "error", "error12", "surface", "surface40", "card", "cardBorder"]
                Column {
                    id: swatch
                    required property string modelData
                    spacing: 2
                    Rectangle {
                        width: 64
                        height: 28
                        radius: 6
                        color: AppColors[swatch.modelData]
                        border.width: 1
                        border.color: AppColors.border
                    }
                    AppText {
                        text: parent.modelData
                        fontSize: 10
                        language: "en"
                        color: AppColors.text60
                    }
                }
            }
            Repeater {
                model: [10, 12, 14, 16, 18, 20, 24, 32]
                AppText {
                    required property int modelData
                    text: root.sample + " " + modelData // qmllint disable unqualified
                    fontSize: modelData
                    weight: modelData >= 20 ? 700 : 500
                }
            }
        }

        Section {
            id: avatars
            objectName: "avatars"
            title: "icons and avatars"
            Repeater {
                model: ["home", "chat", "wallet", "users", "setting", "calendar", "stars", "folder"]
                AppIcon {
                    required property string modelData
                    asset: AppIcons.assetForName(modelData)
                    size: 20
                    color: AppColors.text60
                }
            }
            AppAvatar {
                name: "Mina"
                size: 40
                cornerRadius: 12
                soft: true
            }
            AppAvatar {
                name: "سارا"
                size: 40
            }
            AppAvatar {
                name: ""
                size: 16
                cornerRadius: 999
            }
            UserAvatarView {
                name: "Reza"
                size: 40
                online: true
            }
            UserAvatarView {
                name: "علی"
                size: 24
                online: true
            }
            UserAvatarView {
                name: ""
                size: 32
            }
            AppLetterAvatar {
                text: "V"
                size: 18
            }
        }

        Section {
            id: smallViews
            objectName: "small_views"
            title: "small shared views"
            AppEmptyState {
                maxContentWidth: 220
                compact: true
                width: 240
            }
            AppEmptyState {
                maxContentWidth: 220
                offline: true
                actionHandler: function () {}
                width: 260
            }
            AppKbd {
                caption: "Ctrl K"
                variant: AppKbd.Container
            }
            AppKbd {
                caption: "Ctrl K"
                variant: AppKbd.Standard
            }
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
            WorkspaceIdentityRow {
                width: 220
                name: root.sample
                badge: Component {
                    AppBadge {
                        label: "Pro"
                        variant: ColorRole.Primary
                    }
                }
            }
            InvitationDetailRow {
                width: 220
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
            Row {
                spacing: 6
                WindowCaptionDot {
                    fillColor: AppColors.captionMaximize
                    activeColor: AppColors.captionMaximizeActive
                    icon: "assets/icons/common/plus_outline.svg"
                    hovered: true
                }
                WindowCaptionDot {
                    fillColor: AppColors.captionMinimize
                    activeColor: AppColors.captionMinimizeActive
                    icon: "assets/icons/common/minus_outline.svg"
                    hovered: true
                }
                WindowCaptionDot {
                    fillColor: AppColors.captionClose
                    activeColor: AppColors.captionCloseActive
                    icon: "assets/icons/common/close_remove_outline.svg"
                    hovered: true
                }
            }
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

        Section {
            id: toasts
            objectName: "toasts"
            title: "toasts"
            Repeater {
                model: 4
                AppToastCard {
                    required property int index
                    width: implicitWidth
                    height: implicitHeight
                    variant: ColorRole.Info + index
                    message: root.rightToLeft ? "تغییرات ذخیره شد" : "Changes saved" // qmllint disable unqualified
                    rightToLeft: root.rightToLeft // qmllint disable unqualified
                    availableWidth: 420
                }
            }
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

        Section {
            id: loading
            objectName: "loading"
            title: "skeletons and progress"
            AppLoadingSkeleton {
                width: 280
                layout: AppLoadingSkeleton.Rows
                itemCount: 3
                motionEnabled: false
            }
            AppLoadingSkeleton {
                width: 280
                layout: AppLoadingSkeleton.Details
                motionEnabled: false
            }
            AppLoadingSkeleton {
                width: 280
                layout: AppLoadingSkeleton.Conversation
                itemCount: 3
                motionEnabled: false
            }
            AppLoadingProgress {
                width: 260
                label: root.sample
                progress: 0.42
                motionEnabled: false
            }
            AppLoadingProgress {
                width: 260
                label: root.sample
                progress: 0.999
                showBar: true
                receivedBytes: 1048576
                totalBytes: 3145728
                cancelAction: function () {}
            }
        }

        Section {
            id: badges
            objectName: "badges"
            title: "badges and avatar stacks"
            Repeater {
                model: 8
                Column {
                    required property int index
                    spacing: 4
                    AppBadge {
                        label: "Soft"
                        variant: parent.index
                        badgeStyle: AppBadgeLook.Soft
                    }
                    AppBadge {
                        label: "Outline"
                        variant: parent.index
                        badgeStyle: AppBadgeLook.Outline
                    }
                    AppBadge {
                        label: "Filled"
                        variant: parent.index
                        badgeStyle: AppBadgeLook.Filled
                    }
                }
            }
            AppBadge {
                count: 7
                variant: ColorRole.Error
                badgeStyle: AppBadgeLook.Filled
            }
            AppBadge {
                count: 1200
                variant: ColorRole.Error
                badgeStyle: AppBadgeLook.Filled
            }
            AppBadge {
                count: 12
                size: AppBadgeLook.Xxs
                variant: ColorRole.Primary
            }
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
            AppAvatarStack {
                people: [{
                        "name": "Ali"
                    }, {
                        "name": "Sara"
                    }, {
                        "name": "Mina"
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

        Section {
            id: buttons
            objectName: "buttons"
            title: "buttons"
            Repeater {
                model: 7
                AppButton {
                    required property int index
                    label: root.sample // qmllint disable unqualified
                    variant: index
                    leading: "assets/icons/common/plus_outline.svg"
                    pressAction: function () {}
                }
            }
            AppButton {
                label: root.sample
                size: AppButtonLook.Xs
                pressAction: function () {}
            }
            AppButton {
                label: root.sample
                size: AppButtonLook.Sm
                pressAction: function () {}
            }
            AppButton {
                label: root.sample
                isLoading: true
                pressAction: function () {}
            }
            AppButton {
                label: root.sample
                variant: AppButtonLook.Outline
            }
            AppButton {
                label: root.sample
                fixedWidth: 200
                pressAction: function () {}
            }
            AppIconButton {
                size: 32
                pressAction: function () {}
            }
            AppIconButton {
                size: 24
            }
            AppTooltipIconButton {
                icon: "assets/icons/common/share_outline.svg"
                isActive: true
            }
            PromptIconButton {
                icon: "assets/icons/common/microphone_outline.svg"
            }
        }

        Section {
            id: chips
            objectName: "chips"
            title: "chips and selection controls"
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
            }
            TaskCountsPill {
                commentCount: 0
                loadedComments: 3
                attachmentCount: 2
            }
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

        Section {
            id: fields
            objectName: "text_fields"
            title: "text fields"
            AppTextField {
                width: 260
                label: root.sample
                hint: root.sample
            }
            AppTextField {
                width: 260
                label: root.sample
                initialValue: root.sample
                errorText: root.sample
                pill: true
                size: AppTextField.Md
            }
            AppTextField {
                width: 260
                initialValue: root.sample
                enabled: false
            }
            AppTextField {
                width: 260
                isPhone: true
                initialValue: "9123456789"
                size: AppTextField.Md
                pill: true
            }
            AppTextField {
                width: 260
                maxLines: 4
                initialValue: root.sample + "\n" + root.sample
            }
        }

        Section {
            id: switches
            objectName: "language_and_menus"
            title: "language toggle and share menu"
            LanguageToggle {
                currentLanguageCode: root.rightToLeft ? "fa" : "en"
            }
            LanguageToggle {
                currentLanguageCode: "ar"
            }
            ShareDeleteMenu {
                shareAction: function () {}
                deleteAction: function () {}
            }
            ShareDeleteMenu {
                shareAction: function () {}
            }
        }

        Section {
            id: inputControls
            objectName: "input_controls"
            title: "search field, switch, segmented control, rows and header buttons"
            AppSearchField {
                width: 220
                placeholder: root.sample
            }
            AppSwitch {
                value: true
                changedAction: function () {}
            }
            AppSwitch {
                value: false
                changedAction: function () {}
            }
            AppSegmentedControl {
                value: "b"
                options: [
                    AppSegmentOption {
                        value: "a"
                        label: root.sample
                    },
                    AppSegmentOption {
                        value: "b"
                        label: root.sample
                        count: 4
                    }
                ]
            }
            AppIconLabelRow {
                width: 260
                label: root.sample
                value: Component {
                    AppText {
                        text: root.sample // qmllint disable unqualified
                        fontSize: 12
                    }
                }
            }
            AppAddPillButton {
                label: root.sample
            }
            AppHoverIconButton {
                icon: "assets/icons/common/plus_outline.svg"
                tapAction: function () {}
                active: true
            }
        }
        Section {
            id: menus
            objectName: "dropdowns_and_menus"
            title: "dropdowns, menu rows and popover"
            AppSelectDropdown {
                value: 1
                label: root.sample
                borderColor: AppColors.border
                options: [{
                        "value": 1,
                        "label": root.sample
                    }]
            }
            AppPopover {
                panel: Component {
                    AppMenuPanel {
                    }
                }
                AppChip {
                    label: root.sample
                    variant: ColorRole.Primary
                }
            }
            AppMenuPanel {
                width: 180
                spacing: 4
                AppDropdownItem {
                    width: parent.width
                    label: root.sample
                    selected: true
                }
                AppDropdownItem {
                    width: parent.width
                    label: root.sample
                    variant: AppDropdownItemLook.Secondary
                    highlighted: true
                }
                AppDropdownItem {
                    width: parent.width
                    label: qsTrId("common.delete")
                    variant: AppDropdownItemLook.Error
                }
            }
        }

        Section {
            id: pickers
            objectName: "pickers"
            title: "date and time pickers, painters"
            DatePickerPanel {
                width: 350
                height: implicitHeight
                calendarSystem: CalendarDates.Lunar
                initialDate: new Date(2025, 2, 30)
            }
            TimePickerPanel {
                width: 350
                height: implicitHeight
                initialHour: 0
                initialMinute: 5
            }
            DashedLinePainter {
                width: 12
                height: 120
                color: AppColors.text60
            }
        }
        Section {
            id: editors
            objectName: "editors"
            title: "tag colour swatches"
            TagEditorState {
                id: galleryTagEditor
            }
            Row {
                spacing: 8
                Repeater {
                    model: galleryTagEditor.choices
                    TagColorSwatch {
                        required property tagColorChoice modelData
                        choice: modelData
                        selected: galleryTagEditor.selectedSwatch === modelData.position // qmllint disable unqualified
                        chooseAction: function (position) {
                            galleryTagEditor.chooseSwatch(position); // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }
}
