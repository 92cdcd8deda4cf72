#include "ui_kit/overlays/app_delete_confirmation.h"
#include "ui_kit/overlays/app_dialogs.h"
#include "ui_kit/overlays/app_overlay_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace vesk;

namespace {

class OverlayRegistryTest : public ::testing::Test
{
protected:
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

    registry.dismissOtherOverlays(&c);
    EXPECT_EQ(closed, QStringList({"a", "b"}));

    closed.clear();
    registry.dismissOtherOverlays(&a);
    EXPECT_EQ(closed, QStringList({"b"}));
}

TEST_F(OverlayRegistryTest, SelfRemovingAndFailingCallbacksDoNotStopTheLoop)
{
    QObject a, b, c;
    QStringList closed;
    registry.registerOverlay(&a, [&] {
        registry.unregisterOverlay(&a);
        closed << "a";
    });
    registry.registerOverlay(&b, [&] { throw std::runtime_error("boom"); });
    registry.registerOverlay(&c, [&] { closed << "c"; });
    registry.dismissOtherOverlays(nullptr);
    EXPECT_EQ(closed, QStringList({"a", "c"}));
    EXPECT_FALSE(registry.contains(&a));
    EXPECT_EQ(registry.count(), 2);
}

TEST_F(OverlayRegistryTest, ADestroyedPopUpLeavesTheSet)
{
    auto popup = std::make_unique<QObject>();
    registry.registerOverlay(popup.get(), [] {});
    popup.reset();
    EXPECT_EQ(registry.count(), 0);
    registry.dismissOtherOverlays(nullptr); // nothing left to call into
}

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

TEST(DeleteConfirmation, QuotesTheSubjectUnlessItIsAnUntitledChat)
{
    const QString plain = qtTrId("ai.delete_conversation");
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle("Budget"),
              plain + QString::fromUtf8(" «Budget»"));
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle("New Chat"), plain);
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle(QString::fromUtf8("گفتگوی جدید")), plain);
    EXPECT_EQ(AppDeleteConfirmation::defaultTitle(QString::fromUtf8("گفتوگوی جدید")), plain);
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

    const QVariantMap task = confirmation.resolve({{"subjectName", "Fix login"},
                                                   {"title", "Delete task"},
                                                   {"notifySuccess", false},
                                                   {"dialogId", "delete-task"}});
    EXPECT_EQ(task["title"].toString(), "Delete task");
    EXPECT_FALSE(task["notifySuccess"].toBool());
    EXPECT_EQ(task["dialogId"].toString(), "delete-task");
}

} // namespace
