// Qt Quick Test main of the desktop module's views: the kit's and the desktop's QML modules
// compiled in, the bundled fonts and the translations. Screenshots land in
// <build>/screenshots/desktop.

#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"
#include "support/qml_warning_gate.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Qt's build generates these functions without a header, hence the declarations by hand. Calling
// them also makes the linker keep the registration of modules linked in statically.
extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Desktop();

// Qt Quick Test finds these slots by name and calls them itself: the first once the application
// exists, the second for each test file's engine. What is costly or needed once belongs in the
// first.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        vesk::LogFacility::instance().setPrinting(false);
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Desktop();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        holidays_ =
            std::make_unique<vesk::ShamsiHolidayStore>(vesk::ShamsiHolidayStore::shippedFolder());
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Creates missing parents too and succeeds when the folder is already there, so repeating
        // it for each engine does no harm.
        QDir().mkpath(QStringLiteral(VESK_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotDir"),
                                                  QStringLiteral(VESK_SCREENSHOT_DIR));
        translations_.attachEngine(engine);
        // The engine's services refer to members of this object. The holiday store exists by now
        // because applicationAvailable has run before any engine is made.
        vesk::EngineServices::attach(engine, logger_)
            .lend(translations_)
            .lend(*holidays_)
            .lend(overlays_);
    }

private:
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::TranslationService translations_;
    // Its folder is found beside the program, once the application exists.
    std::unique_ptr<vesk::ShamsiHolidayStore> holidays_;
    vesk::AppOverlayRegistry overlays_{nullptr};
};

// Generates the main function. The moc file has to be included after it, since a class with
// Q_OBJECT is defined in this source file.
QUICK_TEST_MAIN_WITH_SETUP(desktop_views, Setup)

#include "desktop_quick_test_main.moc"
