// The printed letter's file: private while the viewer reads it, gone afterwards.

#include "mail/screens/letter_print_spool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vesk {
namespace {

constexpr auto kModes = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

TEST(LetterPrintSpool, FilesArePrivateAndRemoved)
{
    QString folder;
    QString path;
    {
        LetterPrintSpool spool(std::chrono::milliseconds(200));
        path = spool.write(QStringLiteral("../Letter 12/3"), QByteArray("%PDF-1.4 x"));
        ASSERT_FALSE(path.isEmpty());
        folder = spool.folder();
        // Never the shared, fixed-name folder another user could make or read.
        EXPECT_NE(folder, QDir::temp().filePath(QStringLiteral("vesk-print")));
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder);
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("letter..-Letter 12-3"));
        EXPECT_EQ(QFileInfo(folder).permissions() & kModes,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(QFileInfo(path).permissions() & kModes,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // Once the viewer has had it, the file goes.
        const QDeadlineTimer deadline(5000);
        while (QFileInfo::exists(path) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(QFileInfo::exists(path));

        // What the viewer still holds goes with the spool (at quit).
        path = spool.write(QStringLiteral("Letter 13"), QByteArray("%PDF-1.4 y"));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
} // namespace vesk
