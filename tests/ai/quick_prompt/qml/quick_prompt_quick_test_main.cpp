// Qt Quick Test main of the quick prompt's window: the kit's, the media's, the chat's and the
// AI's QML modules compiled in, the bundled fonts and translations (in a throw-away home
// folder), prompts made in the states the cases show, and the folder the screenshots go to
// (<build>/screenshots/ai).

#include "ai/quick_prompt/quick_prompt_standalone.h"
#include "core/app/app_fonts.h"
#include "core/i18n/translation_service.h"
#include "core/locale/shamsi_holiday_store.h"
#include "core/logging/app_logger.h"
#include "support/qml_warning_gate.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include "../fake_prompt_window.h"
#include "support/view_test_engine.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

extern void qml_register_types_Vesk_Core();
extern void qml_register_types_Vesk_UiKit();
extern void qml_register_types_Vesk_Media();
extern void qml_register_types_Vesk_Chat();
extern void qml_register_types_Vesk_Ai();
extern void qml_register_types_Vesk_Ai_QuickPrompt();

// Prompts as the worker holds them, made for a case; the main instance's side refuses every
// submit, which is how the window comes to show its notice.
class QuickPromptFixture : public QObject
{
    Q_OBJECT

public:
    // "empty": as the hotkey first shows it. "refused": a drafted prompt with a tagged project
    // that the main instance did not take.
    Q_INVOKABLE QObject *make(const QString &state, const QString &language)
    {
        vesk::QuickPromptStandalone::Hooks hooks;
        hooks.sendToMain = [](QJsonObject,
                              std::chrono::milliseconds) -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        prompt_ = std::make_unique<vesk::QuickPromptStandalone>(
            window_, hooks, vesk::QuickPromptStandalone::Options{}, logger_);
        const bool persian = language == QLatin1String("fa");
        prompt_->applyMetadata(
            {{QStringLiteral("projects"),
              QJsonArray{QJsonObject{
                  {QStringLiteral("id"), QStringLiteral("p1")},
                  {QStringLiteral("title"), persian ? QStringLiteral("راه‌اندازی بتا")
                                                    : QStringLiteral("Beta launch")},
                  {QStringLiteral("color"), QStringLiteral("#2E7D32")}}}}});
        prompt_->positionAndShow();
        if (state == QLatin1String("refused")) {
            prompt_->setPromptText(persian ? QStringLiteral("گزارش هفته را خلاصه کن")
                                           : QStringLiteral("Summarise this week's report"));
            prompt_->tagProject({{QStringLiteral("id"), QStringLiteral("p1")}});
            prompt_->submit();
        }
        // Kept by the fixture: the engine would otherwise collect what an invokable returns.
        QQmlEngine::setObjectOwnership(prompt_.get(), QQmlEngine::CppOwnership);
        return prompt_.get();
    }

private:
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::test::FakePromptWindow window_;
    std::unique_ptr<vesk::QuickPromptStandalone> prompt_;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        vesk::LogFacility::instance().setPrinting(false);
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        qml_register_types_Vesk_Core();
        qml_register_types_Vesk_UiKit();
        qml_register_types_Vesk_Media();
        qml_register_types_Vesk_Chat();
        qml_register_types_Vesk_Ai();
        qml_register_types_Vesk_Ai_QuickPrompt();
        vesk::AppFonts::loadBundled();
        translations_.initialize(QStringLiteral("fa"));
        holidays_ =
            std::make_unique<vesk::ShamsiHolidayStore>(vesk::ShamsiHolidayStore::shippedFolder());
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        vesk::test::installQuickTestQmlWarningGate();
        vesk::test::prepareViewTestEngine(engine, QStringLiteral(VESK_SCREENSHOT_DIR), &prompts_,
                                          translations_, logger_, *holidays_, overlays_);
    }

private:
    QTemporaryDir home_;
    std::shared_ptr<vesk::AppLogger> logger_ = vesk::AppLogger::create();
    vesk::TranslationService translations_;
    // Its folder is found beside the program, once the application exists.
    std::unique_ptr<vesk::ShamsiHolidayStore> holidays_;
    vesk::AppOverlayRegistry overlays_{nullptr};
    QuickPromptFixture prompts_;
};

QUICK_TEST_MAIN_WITH_SETUP(quick_prompt_views, Setup)

#include "quick_prompt_quick_test_main.moc"
