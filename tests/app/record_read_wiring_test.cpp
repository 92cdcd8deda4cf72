/*
 * Checks that records parsed from JSON come out with addresses, icon names and colours already
 * translated by process-wide read hooks. The fixture builds its media services once per test,
 * installs the hooks from them before the body runs and empties them afterwards. The last test
 * also wires a QML engine with the same services and compares what the avatar view resolves with
 * what a record stores.
 */
#include "app/record_read_wiring.h"
#include "core/auth/auth_records.h"
#include "core/i18n/translation_service.h"
#include "core/records/record_read_hooks.h"
#include "projects/project_model.h"
#include "support/json_text.h"
#include "ui_kit/theme/color_parsing.h"
#include "workspaces/data/workspace_model.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>

extern void qml_register_types_Vesk_UiKit();

using namespace vesk;
using vesk::test::json;

namespace {

// Nothing but the start sets the readers' hooks; records read after it carry addresses the
// image loader can fetch and the kit's icon names and colours.
class RecordReadWiringTest : public ::testing::Test
{
protected:
    void SetUp() override { wireRecordReadHooks(media.resolveMediaUrl); }
    // The hooks are global state: left in place they would leak into later tests and outlast this
    // fixture's media.
    void TearDown() override { recordReadHooks() = {}; }

    TranslationService translations;
    // Must stay above media: members are initialised in declaration order, and media's initialiser
    // reads this path.
    QTemporaryDir cache;
    // With a trailing "/", which must not double in the addresses.
    const MediaServices media =
        makeMediaServices(QStringLiteral("http://127.0.0.1:8000/"), cache.path());
};

TEST_F(RecordReadWiringTest, ServerPathsBecomeBackendAddresses)
{
    EXPECT_EQ(AuthUser::fromJson(json(R"({"avatar_url": "/media/avatars/u.png"})")).avatarUrl,
              "http://127.0.0.1:8000/media/avatars/u.png");
    // No leading "/" here, yet the expected address has exactly one between port and path.
    EXPECT_EQ(WorkspaceModel::fromJson(json(R"({"avatar": "media/w.png"})")).avatarUrl,
              "http://127.0.0.1:8000/media/w.png");
    const ProjectModel project = ProjectModel::fromJson(
        json(R"({"members": [{"avatar": "/m/a.png"}, {"avatar": "https://cdn.example/b.png"}]})"),
        translations);
    // Fatal on a mismatch, because the indexing below needs both members.
    ASSERT_EQ(project.members.size(), 2);
    EXPECT_EQ(project.members[0].avatar, "http://127.0.0.1:8000/m/a.png");
    EXPECT_EQ(project.members[1].avatar, "https://cdn.example/b.png");
}

TEST_F(RecordReadWiringTest, ProjectIconsAndColoursAreReadAsTheKitReadsThem)
{
    const ProjectModel project = ProjectModel::fromJson(
        json(R"({"icon": "/icons/Cloud-Upload.svg", "color": "error"})"), translations);
    EXPECT_EQ(project.icon, "cloud");
    // Checked separately because two empty optionals compare equal, so the comparison below does
    // not prove that a colour was read.
    ASSERT_TRUE(project.color.has_value());
    EXPECT_EQ(project.color, parseColorValue(QVariant(QStringLiteral("error"))));
}

// The kit's avatar views complete a server-relative path with the very resolver the records
// use: without the engine's wiring it was drawn as the letter avatar.
TEST_F(RecordReadWiringTest, RecordsAndAvatarViewsShareOneResolver)
{
    qml_register_types_Vesk_UiKit();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    wireAvatarImages(&engine, media);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Vesk.UiKit
        QtObject {
            function locationOf(path) { return AvatarImages.avatarImage(path, 40).location }
        })",
                      QUrl());
    // Declared after the engine, so it is destroyed before it.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    for (const char *path :
         {"/media/avatars/u.png", "media/logos/w.svg", "https://cdn.example/b.png"}) {
        const QString recorded =
            AuthUser::fromJson(QJsonObject{{"avatar_url", QString::fromUtf8(path)}}).avatarUrl;
        QVariant location;
        // An untyped QML function takes and returns QVariant in the meta-object system, so both
        // arguments must use that type.
        QMetaObject::invokeMethod(object.get(), "locationOf", Q_RETURN_ARG(QVariant, location),
                                  Q_ARG(QVariant, QString::fromUtf8(path)));
        EXPECT_EQ(location.toString(), recorded) << path;
        // Rules out a match between two empty or still relative strings.
        EXPECT_TRUE(recorded.startsWith("http")) << path;
    }
    EXPECT_EQ(recordReadHooks().mediaUrl("/media/avatars/u.png"),
              "http://127.0.0.1:8000/media/avatars/u.png");
}

} // namespace
