import QtQuick
import Vesk.UiKit

// Picks the section a workflow is listed in: a pill with the label and the shown section's
// name; its list is as wide as the pill (260 to 480 px), the chosen section checked.
AppSelectDropdown {
    id: root

    // Maps: id, name.
    property var sections: []
    property string sectionId: ""
    property string sectionName: ""
    property var sectionChosenAction: null

    function run(action, value) {
        if (typeof action === "function")
            action(value);
    }

    height: 32
    menuMinWidth: Math.max(260, Math.min(480, width))
    value: sectionId
    label: sectionName
    borderColor: menuShowing ? AppColors.text40 : AppColors.border
    leading: Component {
        AppText {
            text: qsTrId("project_workflow_dialog.section_label")
            fontSize: 10
            color: AppColors.text60
        }
    }
    options: sections.map(s => ({
                    "value": s.id,
                    "label": s.name
                }))
    changedAction: value => root.run(root.sectionChosenAction, value)
}
