/*
 * Drives the toast holder without a window and reads back what it would present: text, colour
 * role, time on screen, placement, direction and action. One toast is current at a time, and
 * showing one returns an id. Dismissing and running an action take that id, so a late call for a
 * replaced toast changes nothing. The translation service is declared before the toasts in each
 * case, because they go on reading from it.
 */
#include "core/i18n/translation_service.h"
#include "support/temp_home.h"
#include "ui_kit/overlays/app_toasts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TEST(KitToasts, ANewToastReplacesTheShownOneAndAnOldDismissCannotRemoveIt)
{
    const TranslationService translations;
    AppToasts toasts(translations);
    const int first = toasts.showInfo("first");
    const int second = toasts.showWarning("second");
    EXPECT_NE(first, second);
    EXPECT_EQ(toasts.currentId(), second);
    EXPECT_EQ(toasts.message(), "second");

    // The first toast's timer runs out later: the second stays.
    toasts.dismiss(first);
    EXPECT_EQ(toasts.currentId(), second);

    toasts.dismiss(second);
    // An id of 0 stands for no toast.
    EXPECT_EQ(toasts.currentId(), 0);
    toasts.dismiss(second); // twice is harmless
    EXPECT_EQ(toasts.currentId(), 0);
}

TEST(KitToasts, ATranslatedToastFollowsALanguageChange)
{
    // Made before the service, so that the language switches below work in a temporary home
    // folder.
    test::TempHome home;
    TranslationService translations;
    translations.initialize(QStringLiteral("fa"));
    translations.setLocale(QStringLiteral("fa"));
    AppToasts toasts(translations);
    const QString key = QStringLiteral("auth.login_success");
    const int id = toasts.showTranslated(key, ColorRole::Success);
    const QString persian = toasts.message();
    ASSERT_NE(persian, key);

    // Attached after the toast is shown, so it counts the signal of the language change alone.
    QSignalSpy changed(&toasts, &AppToasts::currentChanged);
    translations.setLocale(QStringLiteral("en"));
    // The text is replaced in place: the id stays, so a dismiss already due for this toast still
    // finds it.
    EXPECT_EQ(toasts.currentId(), id);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(toasts.message(), persian);
    EXPECT_EQ(toasts.message(), translations.translate(key));

    // A toast given as text keeps its text.
    toasts.showInfo(QStringLiteral("plain"));
    // This toast replaced the translated one and has no key to look up again.
    translations.setLocale(QStringLiteral("fa"));
    EXPECT_EQ(toasts.message(), "plain");
}

TEST(KitToasts, DurationsFollowTheActionLabel)
{
    const TranslationService translations;
    AppToasts toasts(translations);
    // Without a label or a duration of its own a toast stays 3 s, whether it reports success or a
    // warning.
    toasts.showSuccess("ok");
    EXPECT_EQ(toasts.duration(), 3000);
    toasts.showWarning("careful");
    EXPECT_EQ(toasts.duration(), 3000);
    // A label without an action still stays 6 s, but shows no button.
    toasts.showInfo("with label", 0, "Retry", false);
    EXPECT_EQ(toasts.duration(), 6000);
    EXPECT_FALSE(toasts.hasAction());
    // An explicit duration wins over the 3 s default.
    toasts.showInfo("press again", 2000);
    EXPECT_EQ(toasts.duration(), 2000);
}

TEST(KitToasts, ErrorTextsAreMappedBeforeTheyReachTheScreen)
{
    const TranslationService translations;
    AppToasts toasts(translations);
    // The leading "Exception: " is cut off and the rest is shown.
    toasts.showError("Exception: the name is taken");
    EXPECT_EQ(toasts.message(), "the name is taken");
    EXPECT_EQ(toasts.variant(), ColorRole::Error);
}

TEST(KitToasts, PlacementDependsOnTheWindowWidth)
{
    struct Case
    {
        double width;
        double bottomOffset;
        double bottom;
    };
    // An offset of -1 means none was given, and a result of -1 means no distance from the bottom.
    // The limit is 600: 599.9 gives 72, while 600 gives -1. A given offset of 90 is used at both
    // widths.
    const Case cases[] = {
        {599.9, -1, 72}, {600, -1, -1}, {1200, -1, -1}, {400, 90, 90}, {1200, 90, 90},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppToasts::bottomDistanceFor(c.width, c.bottomOffset), c.bottom) << c.width;
    const TranslationService translations;
    AppToasts toasts(translations);
    toasts.showInfo("x");
    // The counterpart at the top: a wide window gets 48 from the top where its bottom distance was
    // -1, and a narrow one gets -1.
    EXPECT_EQ(toasts.topDistance(1200), 48);
    EXPECT_EQ(toasts.topDistance(500), -1);
}

TEST(KitToasts, OneArabicScriptLetterLaysTheCardOutRightToLeft)
{
    EXPECT_TRUE(AppToasts::rightToLeftFor(QString::fromUtf8("Saved ف"), -1, false));
    EXPECT_FALSE(AppToasts::rightToLeftFor("Saved", -1, false));
    // Latin text alone follows the last argument.
    EXPECT_TRUE(AppToasts::rightToLeftFor("Saved", -1, true));
    // A given direction overrules both the text and the last argument. Qt::LeftToRight is 0, which
    // is why -1 marks that none was given.
    EXPECT_FALSE(AppToasts::rightToLeftFor(QString::fromUtf8("ذخیره"), Qt::LeftToRight, true));
}

TEST(KitToasts, AnActionRunsOnlyForTheCurrentToast)
{
    // Declared before the toasts so that it outlives them, as they keep a function that belongs to
    // this engine.
    QJSEngine engine;
    engine.globalObject().setProperty("calls", 0);
    const QJSValue action = engine.evaluate("(function () { calls = calls + 1 })");
    const TranslationService translations;
    AppToasts toasts(translations);
    const int withAction = toasts.showWithAction("Low balance", ColorRole::Error, "Charge", action);
    EXPECT_TRUE(toasts.hasAction());
    EXPECT_EQ(toasts.duration(), 6000);
    toasts.runAction(withAction);
    EXPECT_EQ(engine.globalObject().property("calls").toInt(), 1);
    toasts.showInfo("next");
    // The id is out of date by now, so the count stays at 1 instead of going to 2.
    toasts.runAction(withAction);
    EXPECT_EQ(engine.globalObject().property("calls").toInt(), 1);
}

} // namespace
