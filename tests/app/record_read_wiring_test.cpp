#include "app/record_read_wiring.h"
#include "core/auth/auth_records.h"
#include "core/records/record_read_hooks.h"
#include "projects/project_model.h"
#include "ui_kit/theme/color_parsing.h"
#include "workspaces/data/workspace_model.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace vesk;

namespace {

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Nothing but the start sets the readers' hooks; records read after it carry addresses the
// image loader can fetch and the kit's icon names and colours.
class RecordReadWiringTest : public ::testing::Test
{
protected:
    void SetUp() override { wireRecordReadHooks(QStringLiteral("http://127.0.0.1:8000")); }
    void TearDown() override { recordReadHooks() = {}; }
};

TEST_F(RecordReadWiringTest, ServerPathsBecomeBackendAddresses)
{
    EXPECT_EQ(AuthUser::fromJson(parse(R"({"avatar_url": "/media/avatars/u.png"})")).avatarUrl,
              "http://127.0.0.1:8000/media/avatars/u.png");
    EXPECT_EQ(WorkspaceModel::fromJson(parse(R"({"avatar": "media/w.png"})")).avatarUrl,
              "http://127.0.0.1:8000/media/w.png");
    const ProjectModel project = ProjectModel::fromJson(
        parse(R"({"members": [{"avatar": "/m/a.png"}, {"avatar": "https://cdn.example/b.png"}]})"),
        QString());
    ASSERT_EQ(project.members.size(), 2);
    EXPECT_EQ(project.members[0].avatar, "http://127.0.0.1:8000/m/a.png");
    EXPECT_EQ(project.members[1].avatar, "https://cdn.example/b.png");
}

TEST_F(RecordReadWiringTest, ProjectIconsAndColoursAreReadAsTheKitReadsThem)
{
    const ProjectModel project = ProjectModel::fromJson(
        parse(R"({"icon": "/icons/Cloud-Upload.svg", "color": "error"})"), QString());
    EXPECT_EQ(project.icon, "cloud");
    ASSERT_TRUE(project.color.has_value());
    EXPECT_EQ(project.color, parseColorValue(QVariant(QStringLiteral("error"))));
}

} // namespace
