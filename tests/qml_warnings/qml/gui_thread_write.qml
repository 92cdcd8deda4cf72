import QtQuick
import QtTest

// Not a tst_ file: it must fail, and its test says how.
// The test main's context property (guiThreadFiles) is unknown to qmllint.
// qmllint disable unqualified
TestCase {
    name: "GuiThreadWrite"

    // A file written on the GUI thread fails the function it is written in.
    function test_write() {
        verify(guiThreadFiles.write("state.json"));
    }
}
