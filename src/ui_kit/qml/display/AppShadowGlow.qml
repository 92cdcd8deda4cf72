import QtQuick
import Qt5Compat.GraphicalEffects

// The blurred glow of a soft `AppShadow`: one shader pass with no texture to render first, so
// nothing is drawn again while the card rests.
RectangularGlow {
    id: glow

    required property AppShadow shadow

    objectName: "softShadow"
    x: glow.shadow.offsetX
    y: glow.shadow.offsetY
    width: glow.shadow.width
    height: glow.shadow.height
    // The blur's reach beyond the card: about half the blur radius each way, as a Gaussian of
    // sigma blur / 2 fades out.
    glowRadius: glow.shadow.blur / 2
    spread: 0
    color: glow.shadow.color
    cornerRadius: glow.shadow.radius + glow.glowRadius
    cached: true
}
