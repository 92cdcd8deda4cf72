#pragma once

#include "core/navigation/slide_motion.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// Layout and slide decisions shared by the shell's views and the kit's tab view: when the
// layout is compact, how a module change slides (the outgoing page's picture leaves, the new
// page enters) and how a tab change slides.
class PageTransitions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int moduleSlideDuration READ moduleSlideDuration CONSTANT)
    Q_PROPERTY(QVariantList moduleSlideCurve READ moduleSlideCurve CONSTANT)
    Q_PROPERTY(int tabSlideDuration READ tabSlideDuration CONSTANT)
    Q_PROPERTY(QVariantList tabSlideCurve READ tabSlideCurve CONSTANT)

public:
    static constexpr qreal kCompactWidthLimit = 600;
    static constexpr int kModuleSlideDurationMs = 300;
    static constexpr int kTabSlideDurationMs = 220;
    // How far a tab slides, as a share of the view's width.
    static constexpr qreal kTabSlideShare = 0.3;

    explicit PageTransitions(QObject *parent = nullptr) : QObject(parent) {}
    static PageTransitions *create(QQmlEngine *, QJSEngine *) { return new PageTransitions; }

    // Below 600 wide; exactly 600 and an unknown (NaN) width are not compact.
    Q_INVOKABLE static bool isCompactWidth(qreal width);
    // The module a location belongs to, as its place in the module order: "ai" 0, "chat" 1,
    // "tasks" 2, "board" 3, "calendar" 4, "mail" 5, "cloud" 6, "projects" 7, anything else 0.
    // Inside a project ("/projects/<id>/<module>") the module is the third segment.
    Q_INVOKABLE static int modulePositionOf(const QString &location);
    // A module change slides the full width (the text direction plays no part); a move within
    // one module does not slide.
    static SlideMotion moduleSlide(const QString &oldLocation, const QString &newLocation);
    Q_INVOKABLE static vesk::SlideMotion moduleSlideBetween(const QString &oldLocation,
                                                            const QString &newLocation)
    {
        return moduleSlide(oldLocation, newLocation);
    }

    // A tab's place: its index in `keys` (a key missing from them counts as 0); without keys
    // the key itself when it is a whole number, else 0.
    static int tabPosition(const QVariant &key, const QVariantList &keys);
    // Any change of key slides, 0.3 of the width, forward when the new place is not before the
    // old one; forward pushes the old tab towards the start side (left in left-to-right text).
    Q_INVOKABLE static vesk::SlideMotion tabSlide(const QVariant &oldKey, const QVariant &newKey,
                                                  const QVariantList &keys, bool rightToLeft);

    static int moduleSlideDuration() { return kModuleSlideDurationMs; }
    // The ease-out cubic (0, 0, 0.58, 1) in the form Easing.BezierSpline takes.
    static QVariantList moduleSlideCurve() { return {0.0, 0.0, 0.58, 1.0, 1.0, 1.0}; }
    static int tabSlideDuration() { return kTabSlideDurationMs; }
    // The ease-out cubic (0.215, 0.61, 0.355, 1).
    static QVariantList tabSlideCurve() { return {0.215, 0.61, 0.355, 1.0, 1.0, 1.0}; }
};

} // namespace vesk
