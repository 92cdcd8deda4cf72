import QtQuick
import Vesk.UiKit

AppDialog {
    id: root
}
