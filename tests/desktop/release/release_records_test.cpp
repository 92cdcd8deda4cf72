/*
 * Checks how the JSON answer to a release check is read and what is derived from it. Each test
 * feeds literal JSON through parse() into fromJson() of ReleaseCheckResponse or AppRelease, then
 * compares fields and derived answers. Together they draw the line between input that falls back
 * to defaults and input that throws JsonTypeError. The download tests also depend on
 * ReleaseIdentity::running(), so their result is tied to the build that runs them.
 */
#include "core/records/json_fields.h"
#include "desktop/release/release_records.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Malformed text or a non-object top level yields an empty object, not an error, so a typo in a
// test's JSON behaves like "{}".
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(ReleaseRecords, ReadsDefaultsAndDerivedAnswers)
{
    // In the rows where force is true, hasUpdate and popup are true as well, even when
    // is_update_available is false or no release is given.
    struct Case
    {
        const char *name;
        const char *json;
        bool hasUpdate;
        bool popup;
        bool force;
        bool maintenance;
    } cases[] = {
        {"empty answer", "{}", false, false, false, false},
        {"release without is_update_available counts as an update", R"({"latest_release":{}})",
         true, false, false, false},
        {"popup wanted", R"({"latest_release":{"show_popup":true}})", true, true, false, false},
        {"no update, popup ignored",
         R"({"latest_release":{"is_update_available":false,"show_popup":true}})", false, false,
         false, false},
        {"unsupported forces without a release", R"({"version_policy":{"is_supported":false}})",
         true, true, true, false},
        {"forced release",
         R"({"latest_release":{"is_force_update":true,"is_update_available":false}})", true, true,
         true, false},
        {"nested objects of another kind take their defaults",
         R"({"latest_release":7,"version_policy":[],"maintenance":"x"})", false, false, false,
         false},
        {"maintenance", R"({"maintenance":{"is_active":true,"message":"m"}})", false, false, false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReleaseCheckResponse answer = ReleaseCheckResponse::fromJson(parse(c.json));
        EXPECT_EQ(answer.hasUpdate(), c.hasUpdate);
        EXPECT_EQ(answer.shouldShowUpdatePopup(), c.popup);
        EXPECT_EQ(answer.isForceUpdate(), c.force);
        EXPECT_EQ(answer.isMaintenance(), c.maintenance);
        // Written and read again, the answer is the same.
        EXPECT_EQ(ReleaseCheckResponse::fromJson(answer.toJson()), answer);
    }
}

TEST(ReleaseRecords, AValueOfTheWrongKindMakesTheAnswerUnreadable)
{
    // A nested object of the wrong kind, such as "latest_release":7, takes defaults in the test
    // above; here the container is right but a value inside it is not, and that must throw.
    for (const char *json :
         {R"({"latest_release":{"show_popup":"true"}})", R"({"latest_release":{"version":1}})",
          R"({"latest_release":{"artifacts":[1]}})", R"({"latest_release":{"changelogs":{}}})",
          R"({"maintenance":{"is_active":"yes"}})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(ReleaseCheckResponse::fromJson(parse(json)), JsonTypeError);
    }
}

TEST(ReleaseRecords, NumbersAndChangeTypes)
{
    // 60.0 must read as the integer 60. "  Security " matches despite its spaces and capital,
    // while the unlisted "bugfix" and a missing change_type both become other.
    const AppRelease release = AppRelease::fromJson(parse(
        R"({"build_number":60.0,"artifacts":[{}],"changelogs":[{"change_type":"  Security "},
            {"change_type":"bugfix"},{}]})"));
    EXPECT_EQ(release.buildNumber, 60);
    EXPECT_EQ(release.artifacts.first().fileSize, 0);
    // Stops the test on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(release.changelogs.size(), 3);
    EXPECT_EQ(release.changelogs[0].type, ChangelogTypeModel::security);
    EXPECT_EQ(release.changelogs[1].type, ChangelogTypeModel::other);
    EXPECT_EQ(release.changelogs[2].type, ChangelogTypeModel::other);
}

TEST(ReleaseRecords, DownloadAddressAndTheArtifactForThisBuild)
{
    // The blank release address counts as absent, so the artifacts decide. The macos entry is
    // passed over, and "Windows"/"X64" matches whatever its case, giving its file value because it
    // has no download_url.
    const AppRelease twoArtifacts = AppRelease::fromJson(parse(R"({"download_url":"  ",
        "artifacts":[{"platform":"macos","architecture":"arm64","download_url":"https://a/mac.dmg"},
                     {"platform":"Windows","architecture":"X64","file":"https://a/win.exe"}]})"));
    EXPECT_EQ(twoArtifacts.effectiveDownloadUrl(), "https://a/win.exe");
    // Must be an ASSERT, since the next line dereferences the pointer.
    ASSERT_NE(twoArtifacts.artifactFor(ReleaseIdentity::running()), nullptr);
    EXPECT_EQ(twoArtifacts.artifactFor(ReleaseIdentity::running())->file, "https://a/win.exe");

    // No x64 artifact: the first one is offered in the browser, but none is this build's.
    const AppRelease armOnly = AppRelease::fromJson(parse(
        R"({"artifacts":[{"platform":"windows","architecture":"arm64","download_url":"https://a/arm.exe"},
                         {"platform":"linux","architecture":"x64","download_url":"https://a/l.zip"}]})"));
    // The expected address belongs to the linux x64 entry, second in the list, not to the windows
    // arm64 one.
    EXPECT_EQ(armOnly.effectiveDownloadUrl(), "https://a/l.zip");
    EXPECT_EQ(armOnly.artifactFor(ReleaseIdentity::running()), nullptr);

    // With neither an address nor artifacts, the results are an empty string and a null pointer,
    // so callers must check both.
    const AppRelease none = AppRelease::fromJson(parse(R"({"download_url":""})"));
    EXPECT_EQ(none.effectiveDownloadUrl(), "");
    EXPECT_EQ(none.artifactFor(ReleaseIdentity::running()), nullptr);
}

} // namespace
