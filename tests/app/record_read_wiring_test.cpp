#include "app/record_read_wiring.h"
#include "core/auth/auth_records.h"
#include "core/i18n/translation_service.h"
#include "core/records/record_read_hooks.h"
#include "projects/project_model.h"
#include "support/json_text.h"
#include "ui_kit/theme/color_parsing.h"
#include "workspaces/workspace_model.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>

extern void qml_register_types_Vesk_UiKit();

using namespace vesk;
using vesk::test::json;

namespace {

// Nothing but the start sets the readers' hooks; records read after it carry addresses the
// image loader can fetch and the kit's icon names and colours.
class RecordReadWiringTest : public ::testing::Test
{
protected:
    void SetUp() override { wireRecordReadHooks(QStringLiteral("http://127.0.0.1:8000")); }
    void TearDown() override { recordReadHooks() = {}; }

    TranslationService translations;
};

TEST_F(RecordReadWiringTest, ServerPathsBecomeBackendAddresses)
{
    EXPECT_EQ(AuthUser::fromJson(json(R"({"avatar_url": "/media/avatars/u.png"})")).avatarUrl,
              "http://127.0.0.1:8000/media/avatars/u.png");
    EXPECT_EQ(WorkspaceModel::fromJson(json(R"({"avatar": "media/w.png"})")).avatarUrl,
              "http://127.0.0.1:8000/media/w.png");
    const ProjectModel project = ProjectModel::fromJson(
        json(R"({"members": [{"avatar": "/m/a.png"}, {"avatar": "https://cdn.example/b.png"}]})"),
        translations);
    ASSERT_EQ(project.members.size(), 2);
    EXPECT_EQ(project.members[0].avatar, "http://127.0.0.1:8000/m/a.png");
    EXPECT_EQ(project.members[1].avatar, "https://cdn.example/b.png");
}

TEST_F(RecordReadWiringTest, ProjectIconsAndColoursAreReadAsTheKitReadsThem)
{
    const ProjectModel project = ProjectModel::fromJson(
        json(R"({"icon": "/icons/Cloud-Upload.svg", "color": "error"})"), translations);
    EXPECT_EQ(project.icon, "cloud");
    ASSERT_TRUE(project.color.has_value());
    EXPECT_EQ(project.color, parseColorValue(QVariant(QStringLiteral("error"))));
}

// The kit's avatar views complete a server-relative path the way the records do: without
// the engine's wiring it was drawn as the letter avatar.
TEST_F(RecordReadWiringTest, AvatarViewsCompleteServerPaths)
{
    qml_register_types_Vesk_UiKit();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    wireAvatarMediaUrls(&engine, QStringLiteral("http://127.0.0.1:8000"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Vesk.UiKit
        QtObject {
            property string location: AvatarImages.avatarImage("/media/avatars/u.png", 40).location
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("location").toString(), "http://127.0.0.1:8000/media/avatars/u.png");
}

} // namespace
