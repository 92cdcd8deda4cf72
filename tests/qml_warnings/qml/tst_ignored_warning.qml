import QtQuick
import QtTest

TestCase {
    name: "IgnoredWarning"

    function test_ignoredWarning() {
        ignoreWarning("careful");
        console.warn("careful");
    }
}
