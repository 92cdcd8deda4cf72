// Qt Quick Test main of the kit's views: the kit's QML module compiled in, the bundled fonts,
// the translations (in a throw-away home folder, so that a language switch in a test never
// touches the user's preferences) and the folder the screenshots go to.

#include "core/app_fonts.h"
#include "core/translation_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        vesk::AppFonts::loadBundled();
        vesk::TranslationService::instance().initialize(QStringLiteral("fa"));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        QDir().mkpath(QStringLiteral(VESK_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotDir"),
                                                  QStringLiteral(VESK_SCREENSHOT_DIR));
    }

private:
    QTemporaryDir home_;
};

QUICK_TEST_MAIN_WITH_SETUP(ui_kit_views, Setup)

#include "quick_test_main.moc"
