import QtQuick
import QtTest

// Not a tst_ file: it must fail, and its test says how.
TestCase {
    name: "UnexpectedWarning"

    // Fails the function it is logged in.
    function test_warning() {
        console.warn("careful");
    }

    // A binding's error inside a test function reaches the log only when the file's run ends
    // (the engine holds it back until the outermost call returns, and drops it if the object
    // goes first), and fails the run there.
    function test_typeError() {
        const component = Qt.createComponent("Broken.qml");
        const item = component.createObject(null, {
                "source": {
                    "value": 1
                }
            });
        item.source = null;
    }
}
