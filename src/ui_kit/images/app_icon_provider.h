#pragma once

#include <QQuickImageProvider>

namespace vesk {

// Draws the kit's icons ready for the screen: the SVG rendered at the size asked for, tinted
// with a role colour (source-in) and optionally cut to a circle or rounded square. Doing it
// here rather than with shader effects keeps icons visible on every scene-graph backend,
// the software one included. Ids: "<file>?color=<AARRGGBB>&radius=<px>&w=<width>&circle=1&cover=1".
class AppIconProvider : public QQuickImageProvider
{
public:
    static constexpr const char *kName = "kiticon";

    AppIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    static QImage render(const QString &id, const QSize &requestedSize);
};

} // namespace vesk
