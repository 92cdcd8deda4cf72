#pragma once

#include "ui_kit/theme/app_theme.h"
#include "ui_kit/theme/theme_palette.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace vesk {

class TranslationService;

// The window's theme as the kit's controls read it (AppTheme.tooltip.radius,
// AppTheme.textSelection.selectionColor, AppTheme.divider.color): built for the interface
// language from the engine's palette, so that during a theme change every value is the
// blend the palette shows at that moment.
class CurrentTheme : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppTheme)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY themeChanged)
    Q_PROPERTY(vesk::AppColorScheme colorScheme READ colorScheme NOTIFY themeChanged)
    Q_PROPERTY(vesk::AppDividerTheme divider READ divider NOTIFY themeChanged)
    Q_PROPERTY(vesk::AppTooltipTheme tooltip READ tooltip NOTIFY themeChanged)
    Q_PROPERTY(vesk::AppTextSelectionTheme textSelection READ textSelection NOTIFY themeChanged)
    Q_PROPERTY(vesk::ResolvedTextTheme textTheme READ textTheme NOTIFY themeChanged)
    Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground NOTIFY themeChanged)
    Q_PROPERTY(QColor canvasColor READ canvasColor NOTIFY themeChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor NOTIFY themeChanged)

public:
    // No default constructor: QML would prefer it to create() and miss the engine's palette.
    CurrentTheme(ThemePalette *palette, TranslationService *translations,
                 QObject *parent = nullptr);
    static CurrentTheme *create(QQmlEngine *engine, QJSEngine *);

    const AppTheme &theme() const { return theme_; }
    bool dark() const { return theme_.dark; }
    // The bundled face that stands for the language's font family.
    QString fontFamily() const;
    AppColorScheme colorScheme() const { return theme_.colorScheme; }
    AppDividerTheme divider() const { return theme_.divider; }
    AppTooltipTheme tooltip() const { return theme_.tooltip; }
    AppTextSelectionTheme textSelection() const { return theme_.textSelection; }
    ResolvedTextTheme textTheme() const { return textTheme_; }
    QColor scaffoldBackground() const { return theme_.scaffoldBackground; }
    QColor canvasColor() const { return theme_.canvasColor; }
    QColor highlightColor() const { return theme_.highlightColor; }

Q_SIGNALS:
    void themeChanged();

private:
    void rebuild();

    QPointer<ThemePalette> palette_;
    QPointer<TranslationService> translations_;
    AppTheme theme_;
    ResolvedTextTheme textTheme_;
};

} // namespace vesk
