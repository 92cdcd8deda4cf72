import QtQuick

// A binding that reads a property of nothing: a TypeError each time it is evaluated.
Item {
    property var source: null
    property int value: source.value
}
