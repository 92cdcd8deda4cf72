/*
 * Checks how a project file record is read from JSON, when its processing counts as settled, and
 * that it survives being written and read again. Each case goes through a small helper that parses
 * the text and hands the object to the reader.
 */
#include "projects/project_file.h"

#include "core/records/json_fields.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

ProjectFile read(const char *text)
{
    return ProjectFile::fromJson(QJsonDocument::fromJson(text).object());
}

TEST(ProjectFileTest, StatusesAndWhenAFileIsSettled)
{
    // Settled means that either status failed, or that both are ready. Letter case does not
    // matter, and a missing status is not ready.
    struct Case
    {
        const char *json;
        bool settled;
    } cases[] = {
        {R"({"processing_status": "READY", "embedding_status": "ready"})", true},
        {R"({"processing_status": "failed"})", true},
        {R"({"embedding_status": "Failed"})", true},
        // A skipped embedding is still in progress, as is anything unknown.
        {R"({"processing_status": "ready", "embedding_status": "skipped"})", false},
        {R"({"processing_status": "done", "embedding_status": "ready"})", false},
        {R"({})", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(c.json).isSettled(), c.settled) << c.json;

    // A numeric id becomes text, a blank URL becomes empty, 10.9 bytes are cut to 10 and an
    // unreadable date gives null. A value of the wrong kind throws instead, as the last check
    // shows.
    const ProjectFile file = read(
        R"({"id": 9, "file_name": "a.pdf", "file_url": "  ", "file_size": 10.9, "uploaded_at": "x"})");
    EXPECT_EQ(file.id, "9");
    EXPECT_EQ(file.fileUrl, "");
    EXPECT_EQ(file.fileSize, 10);
    EXPECT_EQ(file.uploadedAt, std::nullopt);
    EXPECT_EQ(ProjectFile::fromJson(file.toJson()).toJson(), file.toJson());
    EXPECT_THROW(read(R"({"file_url": 3})"), JsonTypeError);
}

} // namespace
