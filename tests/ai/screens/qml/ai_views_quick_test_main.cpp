// Qt Quick Test main of the AI prompt input's views: the kit's and the AI's QML modules
// compiled in, the bundled fonts and translations (in a throw-away home folder), the window's
// pop-up registry, and the folder the screenshots go to (<build>/screenshots/ai).

#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "core/providers/engine_services.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Ai();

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
        qml_register_types_Vesk_Ai();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        QDir().mkpath(QStringLiteral(VESK_SCREENSHOT_DIR));
        engine->rootContext()->setContextProperty(QStringLiteral("screenshotDir"),
                                                  QStringLiteral(VESK_SCREENSHOT_DIR));
        vesk::EngineServices::attach(engine, logger_)
            .lend(translations_)
            .lend(holidays_)
            .lend(overlays_);
    }

private:
    QTemporaryDir home_;
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::TranslationService translations_;
    vesk::ShamsiHolidayStore holidays_{vesk::ShamsiHolidayStore::shippedFolder()};
    vesk::AppOverlayRegistry overlays_{nullptr};
};

QUICK_TEST_MAIN_WITH_SETUP(ai_views, Setup)

#include "ai_views_quick_test_main.moc"
