pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// The tag picker: a search over its own copy of the tags, a row per tag with its colour dot and
// a check mark when chosen, and (with management allowed) a row that creates a tag from the
// search. Every change reaches the owner through toggleAction; createAction asks the owner for
// a tag, which answers through picker.created(tag). It hangs 6 px under the control that is
// its parent, like the kit's popovers.
AppAnchoredMenu {
    id: root

    property var tags: []
    property var selectedLabels: []
    property var toggleAction: null
    property var createAction: null
    // Opens the tag editor for a tag, or for a new one with null; the picker closes first.
    property var editAction: null
    property bool manage: true
    property bool singleSelection: false
    readonly property LabelPickerState picker: pickerState

    rightToLeft: I18n.rightToLeft
    width: 270
    padding: 6
    function openTagEditor(tag) {
        root.close();
        const action = root.editAction;
        if (typeof action === "function")
            action(tag);
    }

    onAboutToShow: pickerState.begin(root.tags, root.selectedLabels)

    LabelPickerState {
        id: pickerState
        manage: root.manage
        singleSelection: root.singleSelection
        createCaption: qsTrId("tasks.create_tag")
        onToggled: id => {
            const action = root.toggleAction;
            if (typeof action === "function")
                action(id);
        }
        onCreateRequested: (title, color) => {
            const action = root.createAction;
            if (typeof action === "function")
                action(title, color);
        }
    }

    background: Rectangle {
        radius: 12
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 6

        Row {
            width: parent.width
            spacing: 6
            AppSearchField {
                objectName: "labelPickerSearch"
                width: parent.width - (newTag.visible ? newTag.width + 6 : 0)
                placeholder: root.manage ? qsTrId("tasks.search_or_create_tag") : qsTrId("sidebar.search")
                changeAction: text => pickerState.searchText = text
                submitAction: () => pickerState.createFromSearch()
            }
            AppAddPillButton {
                id: newTag
                objectName: "labelPickerNewTag"
                visible: root.manage
                anchors.verticalCenter: parent.verticalCenter
                label: qsTrId("tasks.create_tag")
                tapAction: () => root.openTagEditor(null)
            }
        }

        ListView {
            width: parent.width
            height: Math.min(contentHeight, 180)
            clip: true
            model: pickerState.shownTags
            delegate: Rectangle {
                id: row
                required property var modelData
                width: ListView.view.width
                height: 32
                radius: 8
                color: tap.hovered ? AppColors.text8 : AppColors.card
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 8
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 5
                        color: ColorSets.labelColors(row.modelData.color || "").foreground
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.title
                        fontSize: 13
                        color: AppColors.text
                    }
                    AppIconButton {
                        objectName: "labelPickerEdit_" + row.modelData.id
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.manage
                        size: 22
                        icon: "assets/icons/common/pencil_outline.svg"
                        tooltip: qsTrId("tasks.edit_tag")
                        pressAction: () => root.openTagEditor(row.modelData)
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: pickerState.selectedIds.indexOf(row.modelData.id) >= 0
                        text: "✓"
                        fontSize: 13
                        color: AppColors.success
                    }
                }
                HoverHandler {
                    id: tap
                }
                TapHandler {
                    onTapped: pickerState.toggle(row.modelData.id)
                }
            }
        }

        Rectangle {
            objectName: "labelPickerCreateRow"
            visible: pickerState.showsCreateRow
            width: parent.width
            height: 32
            radius: 8
            color: createHover.hovered ? AppColors.text8 : AppColors.card
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                text: "+ " + pickerState.createRowText
                fontSize: 13
                color: AppColors.primary
            }
            HoverHandler {
                id: createHover
            }
            TapHandler {
                onTapped: pickerState.createFromSearch()
            }
        }

        AppText {
            visible: pickerState.shownTags.length === 0 && pickerState.searchText.trim() === ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("tasks.no_tags") + "\n" + qsTrId("tasks.no_tags_desc")
            fontSize: 12
            color: AppColors.text60
        }
    }
}
