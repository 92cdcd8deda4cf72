/*
 * Runs the kit's pop-up helpers from C++ without showing a window, and reads back the state they
 * keep or the values they work out. The registry cases fill a set of pop-ups with callbacks and
 * watch which callbacks run when another pop-up opens. The cases for pickers, context menus and
 * delete confirmation feed in missing or edge values and check the fallback. The last case lends a
 * translation service, a logger and one registry to two QML engines and reads the singletons back
 * through them.
 */
#include "core/i18n/translation_service.h"
#include "core/providers/engine_services.h"
#include "support/recording_logger.h"
#include "support/temp_home.h"
#include "ui_kit/overlays/app_context_menus.h"
#include "ui_kit/overlays/app_delete_confirmation.h"
#include "ui_kit/overlays/app_dialogs.h"
#include "ui_kit/overlays/app_overlay_registry.h"
#include "ui_kit/overlays/app_pickers.h"
#include "ui_kit/overlays/app_toasts.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// Declared by hand because the function comes from the code generated for the QML module. It has
// to stand outside the unnamed namespace, where the name would get internal linkage and not link.
extern void qml_register_types_Vesk_UiKit();

using namespace vesk;

namespace {

class OverlayRegistryTest : public ::testing::Test
{
protected:
    // Outlives the pop-ups and lists that are locals of the test bodies, so it is still there to
    // drop a pop-up's entry when that pop-up is destroyed.
    AppOverlayRegistry registry{nullptr};
};

TEST_F(OverlayRegistryTest, OpeningAPopUpClosesTheOthersButNotItself)
{
    QObject a, b, c;
    QStringList closed;
    registry.registerOverlay(&a, [&] { closed << "a"; });
    registry.registerOverlay(&b, [&] { closed << "b"; });
    registry.registerOverlay(&a, [&] { closed << "a-again"; }); // same pop-up: one entry
    EXPECT_EQ(registry.count(), 2);

    // The object passed in was not registered, so no entry is spared. The list reads "a" and not
    // "a-again": registering a second time keeps the first callback.
    registry.dismissOtherOverlays(&c);
    EXPECT_EQ(closed, QStringList({"a", "b"}));

    // These callbacks unregister nothing, so both entries are still in the set for a second round.
    closed.clear();
    registry.dismissOtherOverlays(&a);
    EXPECT_EQ(closed, QStringList({"b"}));
}

TEST_F(OverlayRegistryTest, SelfRemovingAndFailingCallbacksDoNotStopTheLoop)
{
    QObject a, b, c;
    QStringList closed;
    // Changes the set while the registry is going through it; the entries after this one must
    // still be reached.
    registry.registerOverlay(&a, [&] {
        registry.unregisterOverlay(&a);
        closed << "a";
    });
    // The exception has to be caught inside the loop, or the callback of c would not run and the
    // test would end here.
    registry.registerOverlay(&b, [&] { throw std::runtime_error("boom"); });
    registry.registerOverlay(&c, [&] { closed << "c"; });
    registry.dismissOtherOverlays(nullptr);
    EXPECT_EQ(closed, QStringList({"a", "c"}));
    EXPECT_FALSE(registry.contains(&a));
    // Only the entry that removed itself is gone. The one whose callback threw stays registered,
    // which leaves b and c.
    EXPECT_EQ(registry.count(), 2);
}

TEST_F(OverlayRegistryTest, ADestroyedPopUpLeavesTheSet)
{
    auto popup = std::make_unique<QObject>();
    registry.registerOverlay(popup.get(), [] {});
    // Destroys the pop-up without unregistering it, so the registry has to learn of it from the
    // object's destroyed signal.
    popup.reset();
    EXPECT_EQ(registry.count(), 0);
    registry.dismissOtherOverlays(nullptr); // nothing left to call into
}

// A pop-up opened and closed over and over is watched once while it is open and not at all
// after: the registry leaves no connection behind on it.
TEST_F(OverlayRegistryTest, UnregisteringEndsTheWatchOfThePopUp)
{
    // QObject::receivers() is protected, so a subclass is needed to count the connections to
    // destroyed().
    struct Watched : QObject
    {
        int watches() const { return receivers(SIGNAL(destroyed(QObject *))); }
    };
    Watched popup;
    const int before = popup.watches();
    // A connection left behind would show in the second round, where the count would be before + 2
    // instead of before + 1.
    for (int round = 0; round < 20; ++round) {
        registry.registerOverlay(&popup, [] {});
        EXPECT_EQ(popup.watches(), before + 1) << round;
        registry.unregisterOverlay(&popup);
    }
    EXPECT_EQ(popup.watches(), before);
    registry.registerOverlay(&popup, [] {});
    // Emptying the whole set must end the watch as well, not just unregistering a single pop-up.
    registry.clear();
    EXPECT_EQ(popup.watches(), before);
}

// A picker asked for where no engine (or no dialogs set) can show it answers with a cancel,
// so that a caller awaiting the answer goes on.
TEST(Pickers, WithoutAnEngineTheCallerHearsACancel)
{
    QJSEngine js;
    // The function names "heard" before it exists; that works because the name is looked up when
    // the function is called. The strict comparison records true for null but false for undefined.
    const QJSValue record =
        js.evaluate(QStringLiteral("(function (value) { heard.push(value === null); })"));
    js.globalObject().setProperty(QStringLiteral("heard"), js.newArray());
    AppPickers pickers;
    pickers.showAppTimePicker(nullptr, 9, 30, record);
    pickers.showAppDatePicker(nullptr, {}, {}, {}, {}, {}, 0, record);
    EXPECT_EQ(js.globalObject().property(QStringLiteral("heard")).toVariant().toList(),
              QVariantList({true, true}));
}

// Claims go through static calls and outlive a single call site, so the case releases both
// identifiers at the end and checks that none is left for other tests.
TEST(UniqueDialogs, AnIdentifierIsHeldOnceUntilReleased)
{
    EXPECT_TRUE(AppDialogs::claim("task_detail_1"));
    EXPECT_FALSE(AppDialogs::claim("task_detail_1"));
    EXPECT_TRUE(AppDialogs::claim("task_detail_2"));
    EXPECT_EQ(AppDialogs::openDialogIds(), QStringList({"task_detail_1", "task_detail_2"}));
    AppDialogs::release("task_detail_1");
    EXPECT_TRUE(AppDialogs::claim("task_detail_1"));
    AppDialogs::release("task_detail_1");
    AppDialogs::release("task_detail_2");
    EXPECT_TRUE(AppDialogs::openDialogIds().isEmpty());
}

// Before its window has a size there is no box to hold the menu in: the window's screen
// stands in for it, and the pointer position is taken as it is.
TEST(ContextMenus, AWindowWithoutASizePlacesByItsScreen)
{
    QQuickWindow window;
    ASSERT_TRUE(window.size().isEmpty());
    // The next line reads through this pointer, so a missing screen has to end the test here.
    ASSERT_NE(window.screen(), nullptr);
    const QSizeF screen = window.screen()->size();
    // Five pixels from the right and bottom edges: on a screen 800 wide the pointer is at 795, so
    // the menu has to open to the left and upwards.
    const ContextMenuRequest request{QPointF(screen.width() - 5, screen.height() - 5)};
    const ContextMenuFrame frame = AppContextMenus::frameFor(nullptr, &window, request);
    EXPECT_TRUE(frame.opensLeft);
    EXPECT_TRUE(frame.opensUp);
    // Both distances come out as 12, although the pointer is just 5 from the corner.
    EXPECT_EQ(frame.horizontal, 12);
    EXPECT_EQ(frame.vertical, 12);
    // A null window is accepted too and gives the same frame.
    EXPECT_EQ(AppContextMenus::frameFor(nullptr, nullptr, request), frame);
}

TEST(DeleteConfirmation, QuotesTheSubjectUnlessItIsAnUntitledChat)
{
    // Looked up instead of written out, so the checks do not depend on the wording or on a loaded
    // translation.
    const QString plain = qtTrId("ai.delete_conversation");
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle("Budget"),
              plain + QString::fromUtf8(" «Budget»"));
    // The name is quoted as it reads, without the spaces around it.
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle("  Budget \n"),
              plain + QString::fromUtf8(" «Budget»"));
    // A chat still carrying a default name counts as untitled, in English and in the Persian
    // spellings below.
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle("New Chat"), plain);
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle(QString::fromUtf8("گفتگوی جدید")), plain);
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle(QString::fromUtf8("گفتوگوی جدید")), plain);
    // The zero-width non-joiner is written as an escape because it cannot be seen in an editor.
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle(QString::fromUtf8("گفت\u200cوگوی جدید")), plain);
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle(""), plain);
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle("  "), plain);
}

TEST(DeleteConfirmation, FillsTheDefaultsOfDeletingAConversation)
{
    AppDeleteConfirmation confirmation;
    const QVariantMap defaults = confirmation.resolve({});
    EXPECT_EQ(defaults["dialogId"].toString(), "delete_conversation");
    EXPECT_TRUE(defaults["notifySuccess"].toBool());
    EXPECT_EQ(defaults["confirmLabel"].toString(), qtTrId("ai.delete_button"));

    // Given values win over the defaults. The title stays "Delete task" without the quoted
    // subject, and an explicit false must not be taken for a missing value.
    const QVariantMap task = confirmation.resolve({{"subjectName", "Fix login"},
                                                   {"title", "Delete task"},
                                                   {"notifySuccess", false},
                                                   {"dialogId", "delete-task"}});
    EXPECT_EQ(task["title"].toString(), "Delete task");
    EXPECT_FALSE(task["notifySuccess"].toBool());
    EXPECT_EQ(task["dialogId"].toString(), "delete-task");
}

// The kit's singletons wrap what the composition root lent the engine, never a process global:
// every window shares the root's one pop-up set, and toasts and dialogs use the translations and
// the logger they were handed.
TEST(KitSingletons, WrapWhatTheEngineWasLent)
{
    // Has to run before the identifiers are looked up: qmlTypeId gives -1 for a type that is not
    // registered.
    qml_register_types_Vesk_UiKit();
    test::TempHome home;
    TranslationService translations;
    translations.initialize(QStringLiteral("en"));
    AppOverlayRegistry overlays(nullptr);
    const auto logger = std::make_shared<test::RecordingLogger>();
    // Declared after the objects lent to them, so that the engines are destroyed first.
    QQmlEngine first;
    QQmlEngine second;
    for (QQmlEngine *engine : {&first, &second})
        EngineServices::attach(engine, logger).lend(translations).lend(overlays);
    const auto id = [](const char *name) { return qmlTypeId("Vesk.UiKit", 1, 0, name); };

    // Comparing addresses shows that both engines hand out the lent registry itself and not one of
    // their own.
    EXPECT_EQ(first.singletonInstance<AppOverlayRegistry *>(id("AppOverlayRegistry")), &overlays);
    EXPECT_EQ(second.singletonInstance<AppOverlayRegistry *>(id("AppOverlayRegistry")), &overlays);

    auto *toasts = first.singletonInstance<AppToasts *>(id("AppToasts"));
    ASSERT_NE(toasts, nullptr);
    const QString key = QStringLiteral("auth.login_success");
    toasts->showTranslated(key, ColorRole::Success);
    // A missing translation could give the key back on both sides of the next check, so this rules
    // that out first.
    EXPECT_NE(toasts->message(), key);
    EXPECT_EQ(toasts->message(), translations.translate(key));

    auto *dialogs = first.singletonInstance<AppDialogs *>(id("AppDialogs"));
    ASSERT_NE(dialogs, nullptr);
    // A dialog that cannot be opened gives null, and the reason lands in the lent logger.
    EXPECT_EQ(dialogs->open(nullptr, nullptr, QStringLiteral("lost"), true, {}, {}), nullptr);
    EXPECT_TRUE(logger->allText().contains(QStringLiteral("Dialog lost could not be opened")));
}

} // namespace
