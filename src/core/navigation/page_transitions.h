#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// Layout and page-slide decisions shared by the shell's views: when the layout is compact
// and how a module change slides (the outgoing page's picture leaves, the new page enters).
class PageTransitions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int moduleSlideDuration READ moduleSlideDuration CONSTANT)
    Q_PROPERTY(QVariantList moduleSlideCurve READ moduleSlideCurve CONSTANT)

public:
    static constexpr qreal kCompactWidthLimit = 600;
    static constexpr int kModuleSlideDurationMs = 300;

    // How the content changes between two locations. Offsets are fractions of the content's
    // size in screen coordinates; the text direction plays no part.
    struct ModuleSlide
    {
        bool slide = false;
        // The new module comes later in the module order than the old one.
        bool forward = true;
        QPointF outgoingTo;
        QPointF incomingFrom;
    };

    explicit PageTransitions(QObject *parent = nullptr) : QObject(parent) {}
    static PageTransitions *create(QQmlEngine *, QJSEngine *) { return new PageTransitions; }

    // Below 600 wide; exactly 600 and an unknown (NaN) width are not compact.
    Q_INVOKABLE static bool isCompactWidth(qreal width);
    // The module a location belongs to, as its place in the module order: "ai" 0, "chat" 1,
    // "tasks" 2, "board" 3, "calendar" 4, "mail" 5, "cloud" 6, "projects" 7, anything else 0.
    // Inside a project ("/projects/<id>/<module>") the module is the third segment.
    Q_INVOKABLE static int modulePositionOf(const QString &location);
    static ModuleSlide moduleSlide(const QString &oldLocation, const QString &newLocation);
    // The same for QML: {slide, forward, outgoingTo, incomingFrom}.
    Q_INVOKABLE static QVariantMap moduleSlideBetween(const QString &oldLocation,
                                                      const QString &newLocation);

    static int moduleSlideDuration() { return kModuleSlideDurationMs; }
    // The ease-out cubic (0, 0, 0.58, 1) in the form Easing.BezierSpline takes.
    static QVariantList moduleSlideCurve() { return {0.0, 0.0, 0.58, 1.0, 1.0, 1.0}; }
};

} // namespace vesk
