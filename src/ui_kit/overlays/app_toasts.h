#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <Qt>

namespace vesk {

class TranslationService;

// The one toast slot of a window. A new toast replaces the shown one at once (the old one
// vanishes without its exit animation), and a toast's own dismiss only ever empties the slot
// while that toast is still the one in it, so a late timer of a replaced toast can never take
// a newer toast away. The window's AppToastHost draws whatever the slot holds.
class AppToasts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int currentId READ currentId NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(int variant READ variant NOTIFY currentChanged)
    Q_PROPERTY(int duration READ duration NOTIFY currentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)
    Q_PROPERTY(bool hasAction READ hasAction NOTIFY currentChanged)
    Q_PROPERTY(double bottomOffset READ bottomOffset NOTIFY currentChanged)
    Q_PROPERTY(int textDirection READ textDirection NOTIFY currentChanged)

public:
    static constexpr int kDefaultDurationMs = 3000;
    static constexpr int kActionDurationMs = 6000;
    // The width under which a window uses the compact layout.
    static constexpr double kCompactWidth = 600;

    // No default constructor: Qt 6.4 would prefer it to create(), which hands in the engine's
    // translations.
    explicit AppToasts(const TranslationService &translations, QObject *parent = nullptr);
    static AppToasts *create(QQmlEngine *engine, QJSEngine *);

    // Shows a toast; returns its id. durationMs <= 0 takes the default; bottomOffset < 0 means
    // "none"; textDirection -1 means "from the message". hasAction says a caller passed an
    // action; the action itself is the caller's (QML keeps it beside the id).
    Q_INVOKABLE int show(const QString &message, int variant, int durationMs = 0,
                         const QString &actionLabel = {}, bool hasAction = false,
                         double bottomOffset = -1, int textDirection = -1);
    Q_INVOKABLE int showInfo(const QString &message, int durationMs = 0,
                             const QString &actionLabel = {}, bool hasAction = false,
                             double bottomOffset = -1);
    Q_INVOKABLE int showSuccess(const QString &message);
    // A toast whose text is a translation key: it is translated now and again on every
    // language change while the toast is shown.
    Q_INVOKABLE int showTranslated(const QString &key, int variant);
    Q_INVOKABLE int showWarning(const QString &message);
    // The error's text goes through the error mapping first, so technical texts and a leading
    // "Exception: " never reach the screen.
    Q_INVOKABLE int showError(const QString &error, int durationMs = 0,
                              const QString &actionLabel = {}, bool hasAction = false,
                              int textDirection = -1);
    // A toast with an action button. The button starts the toast's dismissal, then calls
    // runAction, which runs the action while the toast is still the current one.
    Q_INVOKABLE int showWithAction(const QString &message, int variant, const QString &actionLabel,
                                   const QJSValue &action, int durationMs = 0,
                                   double bottomOffset = -1);
    Q_INVOKABLE void runAction(int id);
    // Empties the slot when it still holds this toast; anything else is left alone.
    Q_INVOKABLE void dismiss(int id);

    // Placement: the distance from the bottom edge, or -1 when the toast sits at the top.
    Q_INVOKABLE double bottomDistance(double windowWidth) const;
    Q_INVOKABLE double topDistance(double windowWidth) const;
    // The card's layout direction: the explicit one, else right to left when the message has
    // an Arabic-script letter, else the ambient one.
    Q_INVOKABLE bool cardRightToLeft(bool ambientRightToLeft) const;

    static int durationFor(int givenMs, bool hasActionLabel);
    static double bottomDistanceFor(double windowWidth, double bottomOffset);
    static bool isCompactWidth(double width);
    static bool rightToLeftFor(const QString &message, int explicitDirection, bool ambientRtl);

    int currentId() const { return id_; }
    QString message() const { return message_; }
    int variant() const { return variant_; }
    int duration() const { return duration_; }
    QString actionLabel() const { return actionLabel_; }
    bool hasAction() const { return hasAction_; }
    double bottomOffset() const { return bottomOffset_; }
    int textDirection() const { return textDirection_; }

Q_SIGNALS:
    void currentChanged();

private:
    const TranslationService &translations_;
    int nextId_ = 1;
    int id_ = 0;
    QString message_;
    int variant_ = ColorRole::Info;
    int duration_ = 0;
    QString actionLabel_;
    bool hasAction_ = false;
    double bottomOffset_ = -1;
    int textDirection_ = -1;
    QJSValue action_;
    // The key of a translated toast; empty for a toast given as text.
    QString messageKey_;
};

} // namespace vesk
