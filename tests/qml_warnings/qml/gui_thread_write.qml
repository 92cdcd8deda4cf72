import QtQuick
import QtTest

// Not a tst_ file: it must fail, and its test says how.
TestCase {
    name: "GuiThreadWrite"

    // A file written on the GUI thread fails the function it is written in.
    function test_write() {
        verify(guiThreadFiles.write("state.json"));
    }
}
