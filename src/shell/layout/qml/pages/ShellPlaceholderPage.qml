import QtQuick
import Vesk.Shell

// A module not built yet, in the main layout's card.
ModulePlaceholderPage {
    id: page

    required property MainLayout host

    location: page.host.shownLocation
}
