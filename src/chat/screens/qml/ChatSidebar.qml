import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The room menu opens in the window's root context, where a bound component cannot be made,
// so the delegates and the menu reach the sidebar by id; the linter is told.
// qmllint disable unqualified

// The room list beside the open room: the filter chips (or, during a person focus, the people
// rail) and the room panel with its header, search and rows, or compact tiles when collapsed.
// It draws a ChatSidebarModel; taps, menus and confirmations go back to it.
Item {
    id: root

    required property ChatSidebarModel model
    property real topInset: 52
    // The window's width and the main navigation's state, for the automatic collapse.
    property int windowWidth: 0
    property bool navigationExpanded: true
    property var newChatAction: null
    property var roomInfoAction: null

    readonly property bool collapsed: model.collapsed
    readonly property var categories: [{
            "labelKey": "chat.filters.all",
            "icon": "assets/icons/modules/circle_messages_3_outline.svg",
            "selectedIcon": "assets/icons/modules/circle_messages_3_bold.svg"
        }, {
            "labelKey": "chat.filters.direct",
            "icon": "assets/icons/common/user_outline.svg",
            "selectedIcon": "assets/icons/common/user_bold.svg"
        }, {
            "labelKey": "chat.filters.groups",
            "icon": "assets/icons/common/users_outline.svg",
            "selectedIcon": "assets/icons/common/users_bold.svg"
        }, {
            "labelKey": "chat.filters.channels",
            "icon": "assets/icons/common/speaker_megaphone_outline.svg",
            "selectedIcon": "assets/icons/common/speaker_megaphone_bold.svg"
        }, {
            "labelKey": "chat.filters.projects",
            "icon": "assets/icons/common/folder_file_outline.svg",
            "selectedIcon": "assets/icons/common/folder_file_bold.svg"
        }]

    function showMenu(roomId, position) {
        if (!root.model.mayOpenMenu())
            return;
        AppContextMenus.showAppContextMenu(root, menuComponent, position, function (action) {
                if (action === "roomInfo" && typeof root.roomInfoAction === "function")
                    root.roomInfoAction(roomId);
                else if (action === "leave" || action === "delete")
                    root.confirmRemoval(roomId);
            }, null, false, root.model.menuHeight(roomId), 210);
        menuRoom = roomId;
    }
    property string menuRoom: ""

    function confirmRemoval(roomId) {
        const dialog = root.model.removalDialog(roomId);
        if (!dialog || !dialog.dialogId)
            return;
        AppDeleteConfirmation.show(root, {
                "subjectName": dialog.itemName,
                "title": dialog.title,
                "message": qsTrId(dialog.messageKey),
                "confirmLabel": qsTrId(dialog.confirmKey),
                "notifySuccess": false,
                "dialogId": dialog.dialogId
            }, () => root.model.confirmRemoval(roomId));
    }

    onWindowWidthChanged: model.applyWindowWidth(windowWidth, navigationExpanded)
    onNavigationExpandedChanged: model.applyWindowWidth(windowWidth, navigationExpanded)
    Component.onCompleted: model.applyWindowWidth(windowWidth, navigationExpanded)

    implicitWidth: 64 + 6 + panel.width

    // The room panel's and the people rail's lists fade in and rise whenever they list other
    // rooms or another person's, not when a row's preview or count changes.
    Connections {
        target: root.model
        function onListKeyChanged() {
            listArrival.restart();
        }
        function onPeopleKeyChanged() {
            peopleArrival.restart();
        }
    }
    ChatListArrival {
        id: peopleArrival
        list: peopleRail
        rise: peopleRise
    }

    Connections {
        target: root.model
        function onToastRequested(text, isError) {
            if (isError)
                AppToasts.showError(text);
            else
                AppToasts.showInfo(text);
        }
    }

    AppTextController {
        id: searchController
    }
    // Entering or leaving a person's focus clears the search: the field follows.
    Connections {
        target: root.model
        function onChanged() {
            if (root.model.searchQuery === "" && searchController.text.trim() !== "")
                searchController.clear();
        }
    }

    Component {
        id: menuComponent
        ChatRoomContextMenu {
            entries: root.model.menuEntries(root.menuRoom)
        }
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: root.topInset
        anchors.bottomMargin: 8
        spacing: 6
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        // The filter chips, or the people of a person focus.
        Item {
            id: rail
            readonly property int chipHeight: 60
            readonly property int chipSpacing: 12
            width: 64
            height: parent.height
            clip: true

            // The categories and the people rail cross-fade into each other, stacked in the
            // clipped rail; each is hidden once transparent, so nothing draws it at rest.
            Flickable {
                objectName: "chat_categories"
                anchors.fill: parent
                opacity: root.model.focused ? 0 : 1
                visible: opacity > 0
                contentHeight: chips.implicitHeight
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 220
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0.645, 0.045, 0.355, 1.0, 1, 1]
                    }
                }

                // One highlight behind the chips that glides to the selected one instead of
                // each chip colouring itself. The chips stand at fixed places, so the
                // highlight's place is known before any layout: it appears at its chip and
                // moves only when the selection changes.
                Rectangle {
                    id: chipHighlight
                    objectName: "chatFilterHighlight"
                    width: parent.width
                    y: root.model.category * (rail.chipHeight + rail.chipSpacing)
                    height: rail.chipHeight
                    radius: 14
                    color: Qt.alpha(AppColors.info, 0.12)
                    Behavior on y  {
                        NumberAnimation {
                            duration: 200
                            easing.type: Easing.Bezier
                            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
                        }
                    }
                }
                Column {
                    id: chips
                    width: parent.width
                    spacing: rail.chipSpacing
                    Repeater {
                        model: root.categories
                        delegate: Item {
                            id: chip
                            required property var modelData
                            required property int index
                            readonly property bool selected: root.model.category === index
                            readonly property int badge: root.model.categoryBadges.length > index ? root.model.categoryBadges[index] : 0
                            objectName: "chatFilter_" + index
                            width: 64
                            height: rail.chipHeight
                            Column {
                                anchors.centerIn: parent
                                spacing: 4
                                // The selected and the plain icon swap with a fade and a
                                // small growth.
                                Item {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 18
                                    height: 18
                                    Repeater {
                                        model: [false, true]
                                        delegate: AppIcon {
                                            id: chipIcon
                                            required property bool modelData
                                            readonly property bool current: modelData === chip.selected
                                            objectName: modelData ? "chatFilterSelectedIcon" : "chatFilterIcon"
                                            anchors.centerIn: parent
                                            asset: modelData ? chip.modelData.selectedIcon : chip.modelData.icon
                                            size: 18
                                            color: modelData ? AppColors.info : Qt.alpha(AppColors.text, 0.8)
                                            opacity: current ? 1 : 0
                                            scale: current ? 1 : 0.85
                                            visible: opacity > 0
                                            Behavior on opacity  {
                                                NumberAnimation {
                                                    duration: 200
                                                    easing.type: chipIcon.current ? Easing.OutCubic : Easing.InCubic
                                                }
                                            }
                                            Behavior on scale  {
                                                NumberAnimation {
                                                    duration: 200
                                                    easing.type: chipIcon.current ? Easing.OutCubic : Easing.InCubic
                                                }
                                            }
                                        }
                                    }
                                }
                                AppText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.min(implicitWidth, 60)
                                    text: qsTrId(chip.modelData.labelKey)
                                    fontSize: 10
                                    weight: 600
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignHCenter
                                }
                                AppBadge {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    visible: chip.badge > 0
                                    count: chip.badge
                                    variant: chip.selected ? ColorRole.Info : ColorRole.Neutral
                                    badgeStyle: chip.selected ? AppBadgeLook.Filled : AppBadgeLook.Soft
                                    size: AppBadgeLook.Xxs
                                }
                            }
                            TapHandler {
                                onTapped: root.model.category = chip.index
                            }
                            HoverHandler {
                                cursorShape: Qt.PointingHandCursor
                            }
                        }
                    }
                }
            }

            // The cross-fade is the wrapper's; the list's own opacity is its arrival's.
            Item {
                anchors.fill: parent
                opacity: root.model.focused ? 1 : 0
                visible: opacity > 0
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 220
                        easing.type: Easing.Bezier
                        easing.bezierCurve: [0.645, 0.045, 0.355, 1.0, 1, 1]
                    }
                }
                ListView {
                    id: peopleRail
                    objectName: "chat_people_rail"
                    anchors.fill: parent
                    transform: Translate {
                        id: peopleRise
                    }
                    header: Item {
                        width: 64
                        height: 56
                        AppIconButton {
                            anchors.centerIn: parent
                            icon: I18n.rightToLeft ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg"
                            tooltip: qsTrId("chat.back_to_people")
                            pressAction: () => root.model.leavePersonFocus()
                        }
                    }
                    spacing: 4
                    model: root.model.people
                    delegate: ChatRoomTile {
                        required property var modelData
                        x: 6
                        roomId: modelData.roomId
                        title: modelData.title
                        avatarName: modelData.avatarName
                        unreadCount: modelData.unreadCount
                        selected: modelData.selected
                        isSelf: modelData.isSelf
                        projectAvatar: modelData.projectAvatar
                        projectIcon: modelData.projectIcon
                        projectColor: modelData.projectColor
                        avatarUrl: modelData.avatarUrl
                        online: modelData.online
                        onTapped: root.model.tapTile(roomId)
                        onMenuRequested: position => root.showMenu(roomId, position)
                    }
                }
            }
        }

        // The rooms: rows when expanded, tiles when collapsed.
        Rectangle {
            id: panel
            objectName: "chatRoomPanel"
            width: root.collapsed ? 64 : 264
            height: parent.height
            radius: 16
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            clip: true
            Behavior on width  {
                NumberAnimation {
                    duration: 250
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.4, 0.0, 0.2, 1.0, 1, 1]
                }
            }

            ListView {
                id: list
                objectName: "chatRoomList"
                x: 1
                width: (root.collapsed ? 64 : 264) - 2
                height: parent.height
                topMargin: 56
                bottomMargin: 32
                spacing: 4
                model: root.model
                delegate: root.collapsed ? tileDelegate : rowDelegate
                // Rises with the arrival animation; the offset is drawn, not scrolled, so
                // the list keeps its scroll position.
                transform: Translate {
                    id: listRise
                }
            }
            ChatListArrival {
                id: listArrival
                objectName: "chatListArrival"
                list: list
                rise: listRise
            }

            Component {
                id: rowDelegate
                ChatRoomRow {
                    objectName: "chatRoomRow_" + roomId
                    x: 4
                    width: list.width - 8
                    onTapped: root.model.tapRow(roomId)
                    onMenuRequested: position => root.showMenu(roomId, position)
                }
            }
            Component {
                id: tileDelegate
                ChatRoomTile {
                    x: (list.width - width) / 2
                    onTapped: root.model.tapTile(roomId)
                    onMenuRequested: position => root.showMenu(roomId, position)
                }
            }

            // Empty and loading.
            Item {
                anchors.fill: parent
                anchors.topMargin: 56
                visible: !root.collapsed && list.count === 0
                AppLoadingSkeleton {
                    anchors.fill: parent
                    visible: root.model.loading
                }
                AppEmptyState {
                    anchors.centerIn: parent
                    visible: !root.model.loading
                    maxContentWidth: 220
                    compact: true
                    title: qsTrId("chat.no_results")
                    description: root.model.searchQuery !== "" ? qsTrId("chat.no_results_desc") : qsTrId("chat.no_rooms_desc")
                    icon: root.model.searchQuery !== "" ? "assets/icons/common/users_bold.svg" : "assets/icons/modules/circle_messages_3_bold.svg"
                    actionLabel: root.model.searchQuery !== "" ? qsTrId("projects.empty_clear_search") : ""
                    actionVariant: AppButtonLook.Outline
                    actionHandler: root.model.searchQuery !== "" ? () => {
                        searchController.clear();
                        root.model.setSearchText("");
                    } : null
                }
            }

            // The floating header.
            Rectangle {
                width: parent.width
                height: 56
                color: AppColors.card
                radius: 16
                Row {
                    visible: !root.collapsed
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    Row {
                        spacing: 2
                        AppIconButton {
                            objectName: "chatCollapseButton"
                            icon: "assets/icons/common/sidebar_outline.svg"
                            tooltip: qsTrId("chat.collapse_sidebar")
                            pressAction: () => root.model.toggleCollapsed()
                        }
                        AppIconButton {
                            objectName: "chatNewChatButton"
                            icon: "assets/icons/common/edit_square_outline.svg"
                            tooltip: qsTrId("chat.new_chat")
                            pressAction: () => {
                                if (typeof root.newChatAction === "function")
                                    root.newChatAction();
                            }
                        }
                    }
                    AppSearchField {
                        width: parent.width - 74
                        controller: searchController
                        height: 32
                        placeholder: qsTrId("chat.search_placeholder")
                        changeAction: text => root.model.setSearchText(text)
                    }
                }
                AppIconButton {
                    objectName: "chatExpandButton"
                    visible: root.collapsed
                    anchors.centerIn: parent
                    icon: "assets/icons/common/sidebar_outline.svg"
                    tooltip: qsTrId("chat.expand_sidebar")
                    pressAction: () => root.model.toggleCollapsed()
                }
            }
        }
    }
}
