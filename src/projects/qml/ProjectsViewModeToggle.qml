import QtQuick
import Vesk.UiKit
import Vesk.Projects

// Grid or list: two icon-only segments, the chosen one in its filled form.
AppSegmentedControl {
    id: root

    objectName: "projectsViewModeToggle"
    segmentHeight: 28
    segmentPadding: 8
    options: [
        AppSegmentOption {
            value: ProjectsPageModel.Grid
            tooltip: qsTrId("projects.view_grid")
            icon: Component {
                AppIcon {
                    property color contentColor
                    property bool selected
                    asset: selected ? "assets/icons/common/grid_interface_bold.svg" : "assets/icons/common/grid_interface_outline.svg"
                    size: 15
                    color: contentColor
                }
            }
        },
        AppSegmentOption {
            value: ProjectsPageModel.List
            tooltip: qsTrId("projects.view_list")
            icon: Component {
                AppIcon {
                    property color contentColor
                    property bool selected
                    asset: selected ? "assets/icons/common/bulleted_list_bold.svg" : "assets/icons/common/bulleted_list_outline.svg"
                    size: 15
                    color: contentColor
                }
            }
        }
    ]
}
