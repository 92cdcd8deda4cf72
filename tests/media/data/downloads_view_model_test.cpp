#include "core/storage/cache_writer.h"
#include "media/data/downloads_view_model.h"
#include "media/data/file_opener.h"
#include "media_fixture.h"

#include "core/storage/gui_thread_disk_guard.h"
#include "core/storage/json_file.h"
#include "support/held_pool.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

namespace vesk::test {
namespace {

// Records paths instead of starting programs. It reports success for whatever it is given, so a
// false result from the view model must have been decided before the opener was reached.
struct RecordingOpener : FileOpener
{
    QStringList opened, revealed;
    bool open(const QString &path) override
    {
        opened.append(path);
        return true;
    }
    bool reveal(const QString &path) override
    {
        revealed.append(path);
        return true;
    }
};

class DownloadsTest : public MediaTest
{
protected:
    void SetUp() override
    {
        // The base has to run first: makeDownloads dereferences the client and the byte cache and
        // passes on the chatFiles pointer that it creates.
        MediaTest::SetUp();
        QDir().mkpath(root.filePath(QStringLiteral("downloads")));
        // Made before the view model, which is handed the raw pointer; in the other order it would
        // get null.
        writer = std::make_unique<CacheWriter>(logger, writerTiming);
        downloads = makeDownloads({root.filePath(QStringLiteral("downloads")),
                                   root.filePath(QStringLiteral("documents"))});
    }

    // Builds an independent view model over the same index file and writer. The private folder is
    // left empty, so a test that needs one has to build its view model by hand.
    std::unique_ptr<DownloadsViewModel> makeDownloads(QStringList bases)
    {
        return std::make_unique<DownloadsViewModel>(*client, *bytes, chatFiles.get(), opener,
                                                    DownloadFolders{bases, indexPath(), {}},
                                                    nullptr, writer.get());
    }

    QString indexPath() const
    {
        return root.filePath(QStringLiteral("cache/downloads_index.json"));
    }

    // A null query gives an empty download address, which is how a test gets an attachment that
    // cannot be fetched. The size is what the message announces, not what the server sends: with
    // the default 0 a 40000-byte body still completes, while an announced 10 makes a 3000000-byte
    // body fail.
    ChatAttachmentModel attachment(const QString &id, const QString &name, const QString &query,
                                   qint64 size = 0)
    {
        return ChatAttachmentModel::fromJson(
            {{QStringLiteral("id"), id},
             {QStringLiteral("file_name"), name},
             {QStringLiteral("file_size"), size},
             {QStringLiteral("download_url"),
              query.isNull() ? QString() : media(id + QLatin1Char('?') + query)}});
    }

    // Both downloads started before either is awaited, so that their transfers overlap.
    QCoro::Task<> downloadTogether(ChatAttachmentModel a, ChatAttachmentModel b)
    {
        auto first = downloads->startDownload(std::move(a));
        auto second = downloads->startDownload(std::move(b));
        co_await std::move(first);
        co_await std::move(second);
    }

    // Gives empty bytes when the file cannot be opened, so an empty result does not tell a missing
    // file from an empty one.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order, so the view model goes first, then the writer and
    // the opener it was given. Keep downloads declared last.
    RecordingOpener opener;
    // The window's index writer: the cache's, which the quit flushes.
    CacheWriter::Timing writerTiming;
    std::unique_ptr<CacheWriter> writer;
    std::unique_ptr<DownloadsViewModel> downloads;
};

// The index is written behind the event loop: the downloads of a run land in one write of the
// file, none on the GUI thread, and the quit's flush leaves a whole index that the next start
// finds each file in.
class DownloadsIndexTest : public DownloadsTest
{
protected:
    void SetUp() override
    {
        // Long enough that the run's downloads all fall inside one window.
        writerTiming.window = std::chrono::seconds(30);
        // The base builds the writer from writerTiming, so the window has to be set before this
        // call; a later change would not go through the constructor.
        DownloadsTest::SetUp();
    }
};

// Follows three downloads of 20 bytes through the whole life of the index: pending in the writer,
// visible to a second view model, flushed to disk, and read back with fresh objects.
TEST_F(DownloadsIndexTest, ARunOfDownloadsIsWrittenOnceAndSurvivesTheQuit)
{
    const QStringList ids{QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("i3")};
    QStringList paths;
    for (const QString &id : ids) {
        runTask(downloads->startDownload(
            attachment(id, id + QStringLiteral(".txt"), QStringLiteral("size=20"), 20)));
        ASSERT_EQ(downloads->item(id).status, DownloadStatus::completed);
        paths.append(downloads->item(id).filePathText());
    }
    // The 30-second window is still open, so the three new entries are pending and the file does
    // not exist yet.
    EXPECT_EQ(writer->writeCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(indexPath()));
    // Another window made meanwhile sees the index not yet written.
    auto other = makeDownloads({root.filePath(QStringLiteral("downloads"))});
    // The index file is not on the disk at this point, so this answer cannot have been read from
    // it. The second view model shares the first one's writer.
    EXPECT_EQ(runTask(other->findExistingDownload(
                  attachment(ids[2], QStringLiteral("i3.txt"), QStringLiteral("size=20"), 20))),
              paths[2]);

    // The quit: the cache's flush, then the process ends.
    ASSERT_TRUE(writer->flushBlocking(QDeadlineTimer(5000)));
    // Three recorded downloads, one write: the entries were gathered rather than written one by
    // one.
    EXPECT_EQ(writer->writeCount(), 1);
    // Both view models hold a raw pointer to the writer, so they go before it is replaced below.
    downloads.reset();
    other.reset();
    // A new writer has nothing pending, so whatever the next view model finds must come from the
    // flushed file.
    writer = std::make_unique<CacheWriter>(logger);
    const std::optional<QJsonObject> index = JsonFile::readObject(indexPath());
    ASSERT_TRUE(index);
    // One entry for each attachment id: i1, i2 and i3.
    EXPECT_EQ(index->size(), 3);
    auto next = makeDownloads({root.filePath(QStringLiteral("downloads"))});
    for (qsizetype i = 0; i < ids.size(); ++i)
        EXPECT_EQ(runTask(next->findExistingDownload(attachment(
                      ids[i], ids[i] + QStringLiteral(".txt"), QStringLiteral("size=20"), 20))),
                  paths[i])
            << ids[i].toStdString();
}

// A start with a long index reads it off the GUI thread (the disk guard fails a read of its
// size there), and a look for a download waits for it; a sign-out while it is read drops it
// with the rest of the user's mappings, and a look that was waiting finds nothing.
TEST_F(DownloadsIndexTest, ALongIndexIsReadOffTheGuiThreadAndASignOutMeanwhileDropsIt)
{
    const QString folder = root.filePath(QStringLiteral("downloads"));
    QJsonObject index;
    for (int i = 0; i < 500; ++i)
        index.insert(QStringLiteral("old%1").arg(i),
                     QDir(folder).filePath(QStringLiteral("old%1.txt").arg(i)));
    const QString kept = QDir(folder).filePath(QStringLiteral("kept.txt"));
    index.insert(QStringLiteral("k1"), kept);
    {
        GuiThreadDiskGuard::Allow setUp;
        QDir().mkpath(QFileInfo(indexPath()).absolutePath());
        ASSERT_TRUE(JsonFile::writeBytes(indexPath(), QJsonDocument(index).toJson(), *logger));
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
    }
    ASSERT_GT(QFileInfo(indexPath()).size(), GuiThreadDiskGuard::kReadLimit);
    const ChatAttachmentModel keptFile =
        attachment(QStringLiteral("k1"), QStringLiteral("kept.txt"), {}, 10);

    auto next = makeDownloads({folder});
    auto signedOut = makeDownloads({folder});
    signedOut->endSession();
    // The index stays unread until the look waits for it and the user has signed out: a
    // read that the pool finished at once would let the look find the file first.
    HeldPool held;
    auto duringLook = makeDownloads({folder});
    QCoro::Task<std::optional<QString>> looking = duringLook->findExistingDownload(keptFile);
    duringLook->endSession();
    held.release();
    EXPECT_EQ(runTask(next->findExistingDownload(keptFile)), kept);
    EXPECT_EQ(next->item(QStringLiteral("k1")).status, DownloadStatus::completed);
    EXPECT_EQ(runTask(signedOut->findExistingDownload(keptFile)), std::nullopt);
    // A look waiting for the index when the user signs out marks nothing of theirs.
    EXPECT_EQ(runTask(std::move(looking)), std::nullopt);
    EXPECT_EQ(duringLook->item(QStringLiteral("k1")).status, DownloadStatus::idle);
}

TEST(DownloadNames, AreSafeAndNeverEmpty)
{
    const struct
    {
        const char *stored;
        const char *saved;
    } rows[] = {
        {"123456789012_report.pdf", "report.pdf"},
        {"a:b*c?.pdf", "a_b_c_.pdf"},
        {"  two   words\there.txt  ", "two words here.txt"},
        // Path parts never name a folder, and a name never hides the file.
        {"../../etc/passwd", "passwd"},
        {"../../.bashrc", "bashrc"},
        {"..\\..\\AppData\\evil.dll", "evil.dll"},
        {"...hidden. . ", "hidden"},
        {"<con>|\"x\".bat", "_con___x_.bat"},
        {"bell\x07.txt", "bell.txt"},
        {"c1\xc2\x85.txt", "c1.txt"},
        // Direction controls would make the extension read backwards.
        {"photo\u202egpj.exe", "photogpj.exe"},
        {"\u2066\u202bnote\u202c\u2069\u200f.txt", "note.txt"},
        {"", "file_9"},
        {"   ", "file_9"},
        {".", "file_9"},
        {"..", "file_9"},
        {"/", "file_9"},
        // Windows would write these to a device, whatever their extension.
        {"NUL.pdf", "_NUL.pdf"},
        {"con", "_con"},
        {"com1.tar.gz", "_com1.tar.gz"},
        {"Lpt9 .txt", "_Lpt9 .txt"},
        {"aux", "_aux"},
        {"console.txt", "console.txt"},
        {"com10.txt", "com10.txt"},
        {"nullable", "nullable"},
    };
    for (const auto &row : rows) {
        ChatAttachmentModel a;
        a.id = QStringLiteral("9");
        a.fileName = QString::fromUtf8(row.stored);
        EXPECT_EQ(DownloadsViewModel::downloadFileName(a), QString::fromUtf8(row.saved))
            << row.stored;
    }
}

// The file systems take 255 bytes of a name: a longer one is cut at a character's edge, its
// extension kept, and the ".part" beside it fits as well.
TEST(DownloadNames, LongNamesAreShortenedKeepingTheExtension)
{
    // Characters of one, two and four bytes in UTF-8: 300 letters are 300 bytes, 300 of U+0641 are
    // 600, and 200 emoji are 800 bytes but 400 QChars. The last row has no extension, so its whole
    // name is the part that is cut.
    const struct
    {
        QString stored;
        QString extension;
    } rows[] = {
        {QString(300, u'a') + QStringLiteral(".pdf"), QStringLiteral(".pdf")},
        {QString(300, QChar(0x0641)) + QStringLiteral(".docx"), QStringLiteral(".docx")},
        {QString(200, QChar(0xD83D)).replace(QChar(0xD83D), QStringLiteral("\U0001F600")) +
             QStringLiteral(".png"),
         QStringLiteral(".png")},
        {QString(300, u'b'), QString()},
    };
    for (const auto &row : rows) {
        ChatAttachmentModel a;
        a.id = QStringLiteral("9");
        a.fileName = row.stored;
        const QString saved = DownloadsViewModel::downloadFileName(a);
        EXPECT_LE(saved.toUtf8().size(), DownloadsViewModel::kMaxNameBytes);
        // The cut may waste up to three bytes, when the next character needs four and does not
        // fit. Losing more would mean the name was cut shorter than needed.
        EXPECT_GT(saved.toUtf8().size(), DownloadsViewModel::kMaxNameBytes - 4);
        EXPECT_TRUE(saved.endsWith(row.extension));
        // What stands before the extension must be an unchanged beginning of the stored name.
        EXPECT_TRUE(row.stored.startsWith(saved.left(saved.size() - row.extension.size())));
        // An emoji is two QChars; a cut between them would leave a lone high surrogate just before
        // the extension.
        EXPECT_FALSE(saved.at(saved.size() - row.extension.size() - 1).isHighSurrogate());
    }
}

TEST_F(DownloadsTest, DownloadsIntoTheFolderWithProgress)
{
    // Copies of the item at each signal. The signal carries just the id, and the state has moved
    // on by the time the task is done.
    QList<DownloadItem> seen;
    QObject::connect(downloads.get(), &DownloadsViewModel::itemChanged, downloads.get(),
                     [&](const QString &id) { seen.append(downloads->item(id)); });
    runTask(downloads->startDownload(attachment(QStringLiteral("d1"),
                                                QStringLiteral("123456789012_report.pdf"),
                                                QStringLiteral("size=40000&slow=1"))));
    const DownloadItem done = downloads->item(QStringLiteral("d1"));
    ASSERT_EQ(done.status, DownloadStatus::completed) << done.errorText().toStdString();
    EXPECT_EQ(done.filePath, downloadsFolder() + QStringLiteral("/report.pdf"));
    // The attachment announced no size, so this total was not taken from the message.
    EXPECT_EQ(done.totalBytes, 40000);
    EXPECT_EQ(QFileInfo(*done.filePath).size(), 40000);
    EXPECT_FALSE(QFileInfo::exists(*done.filePath + QStringLiteral(".part")));
    const auto middle = std::find_if(seen.begin(), seen.end(), [](const DownloadItem &item) {
        return item.status == DownloadStatus::downloading && item.progress > 0 && item.progress < 1;
    });
    // Stops before the iterator is dereferenced below when no signal showed a transfer partly
    // done.
    ASSERT_NE(middle, seen.end());
    EXPECT_EQ(middle->totalBytes, 40000);
    // Progress is the received share of the total: 10000 of 40000 bytes would be 0.25.
    EXPECT_DOUBLE_EQ(middle->progress, double(middle->receivedBytes) / 40000);
    // The copy with progress 1 comes just before the file is put in place.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen[seen.size() - 2].status, DownloadStatus::downloading);
    EXPECT_EQ(seen[seen.size() - 2].progress, 1);

    // Found again without a transfer by a new view model (the index remembers the file).
    auto later = makeDownloads({root.filePath(QStringLiteral("downloads"))});
    // The name differs from the one it was downloaded under, without the digits in front; the id
    // is what ties the attachment to its file.
    EXPECT_EQ(runTask(later->findExistingDownload(attachment(QStringLiteral("d1"),
                                                             QStringLiteral("report.pdf"),
                                                             QStringLiteral("size=40000"), 40000))),
              done.filePath);
    EXPECT_EQ(later->item(QStringLiteral("d1")).status, DownloadStatus::completed);
}

TEST_F(DownloadsTest, CancelReturnsToIdleAndLeavesNoFile)
{
    const ChatAttachmentModel slow = attachment(QStringLiteral("c1"), QStringLiteral("movie.mp4"),
                                                QStringLiteral("size=400000&slow=1"));
    // Cancels from inside the view model's own signal, once bytes have arrived. The status test
    // also stops a signal sent after the item has gone idle from cancelling again.
    QObject::connect(downloads.get(), &DownloadsViewModel::itemChanged, downloads.get(),
                     [&](const QString &id) {
                         const DownloadItem item = downloads->item(id);
                         if (item.status == DownloadStatus::downloading && item.receivedBytes > 0)
                             downloads->cancel(id);
                     });
    runTask(downloads->startDownload(slow));
    EXPECT_EQ(downloads->item(QStringLiteral("c1")).status, DownloadStatus::idle);
    EXPECT_EQ(downloads->item(QStringLiteral("c1")).progress, 0);
    // Lists all files, so a leftover ".part" would fail this as well as a finished movie.
    EXPECT_TRUE(QDir(downloadsFolder()).entryList(QDir::Files).isEmpty());
}

// A sign-out: the next user of the window sees none of the last one's downloads, and one still
// on its way stops without a file or a record.
TEST_F(DownloadsTest, TheEndOfASessionForgetsItsDownloads)
{
    const ChatAttachmentModel done = attachment(QStringLiteral("e1"), QStringLiteral("notes.txt"),
                                                QStringLiteral("size=20"), 20);
    runTask(downloads->startDownload(done));
    ASSERT_EQ(downloads->item(QStringLiteral("e1")).status, DownloadStatus::completed);

    QStringList told;
    // Connected after e1 has completed, so a signal for e1 can come only from the end of the
    // session, which is called here while e2 is still receiving.
    QObject::connect(downloads.get(), &DownloadsViewModel::itemChanged, downloads.get(),
                     [&](const QString &id) {
                         told.append(id);
                         const DownloadItem item = downloads->item(id);
                         if (item.status == DownloadStatus::downloading && item.receivedBytes > 0)
                             downloads->endSession();
                     });
    runTask(downloads->startDownload(attachment(QStringLiteral("e2"), QStringLiteral("movie.mp4"),
                                                QStringLiteral("size=400000&slow=1"))));
    EXPECT_TRUE(told.contains(QStringLiteral("e1"))) << "the views are told";
    // Asks just that neither item looks completed, and leaves open which other state they are in.
    for (const QString &id : {QStringLiteral("e1"), QStringLiteral("e2")})
        EXPECT_NE(downloads->item(id).status, DownloadStatus::completed) << id.toStdString();
    EXPECT_FALSE(QFileInfo::exists(downloadsFolder() + QStringLiteral("/movie.mp4")));
    EXPECT_FALSE(QFileInfo::exists(downloadsFolder() + QStringLiteral("/movie.mp4.part")));
}

// A failed item must not block its id: r1 fails, then completes from a second start with another
// address.
TEST_F(DownloadsTest, FailuresAreShownAndARetryStartsAfresh)
{
    runTask(downloads->startDownload(
        attachment(QStringLiteral("r1"), QStringLiteral("a.bin"), QStringLiteral("fail=1"))));
    DownloadItem failed = downloads->item(QStringLiteral("r1"));
    EXPECT_EQ(failed.status, DownloadStatus::failed);
    EXPECT_FALSE(failed.errorText().isEmpty());
    EXPECT_TRUE(QDir(downloadsFolder()).entryList(QDir::Files).isEmpty());

    runTask(downloads->startDownload(
        attachment(QStringLiteral("r1"), QStringLiteral("a.bin"), QStringLiteral("size=10"))));
    EXPECT_EQ(downloads->item(QStringLiteral("r1")).status, DownloadStatus::completed);

    // The null query leaves the address empty, and the item fails with a fixed text.
    runTask(downloads->startDownload(
        attachment(QStringLiteral("r2"), QStringLiteral("b.bin"), QString())));
    EXPECT_EQ(downloads->item(QStringLiteral("r2")).errorText(),
              QStringLiteral("Empty download URL"));
}

TEST_F(DownloadsTest, TwoViewsShareOneTransfer)
{
    const ChatAttachmentModel a = attachment(QStringLiteral("s1"), QStringLiteral("s.bin"),
                                             QStringLiteral("size=30000&slow=1"));
    runTask(downloadTogether(a, a));
    EXPECT_EQ(queriesFor(QStringLiteral("s1")).size(), 1);
    EXPECT_EQ(downloads->item(QStringLiteral("s1")).status, DownloadStatus::completed);
}

// Attachments that share a name get files of their own, and a file that was not made for an
// attachment is neither taken for it nor overwritten nor deleted.
TEST_F(DownloadsTest, EachAttachmentGetsItsOwnFile)
{
    // The user's file has the name and also the exact length, 21 bytes, of the attachment u1. A
    // match on name and size alone would wrongly take it for the download.
    writeFile(downloadsFolder() + QStringLiteral("/report.pdf"), "the user's own report");
    runTask(downloads->startDownload(attachment(QStringLiteral("u1"), QStringLiteral("report.pdf"),
                                                QStringLiteral("size=21"), 21)));
    // By now report.pdf and report (2).pdf are both taken, so this one gets number 3.
    runTask(downloads->startDownload(attachment(QStringLiteral("u2"), QStringLiteral("report.pdf"),
                                                QStringLiteral("size=30"), 30)));
    const QString first = downloads->item(QStringLiteral("u1")).filePathText();
    const QString second = downloads->item(QStringLiteral("u2")).filePathText();
    EXPECT_EQ(first, downloadsFolder() + QStringLiteral("/report (2).pdf"));
    EXPECT_EQ(second, downloadsFolder() + QStringLiteral("/report (3).pdf"));
    EXPECT_EQ(contents(downloadsFolder() + QStringLiteral("/report.pdf")),
              QByteArray("the user's own report"));
    EXPECT_EQ(QFileInfo(first).size(), 21);
    EXPECT_EQ(QFileInfo(second).size(), 30);

    // A copy of another length is fetched again into the attachment's own file.
    auto later = makeDownloads({root.filePath(QStringLiteral("downloads"))});
    // The index leads to report (2).pdf, but it holds 21 bytes and the message now says 25, so it
    // is fetched again. The path stays the same instead of moving on to a new number.
    runTask(later->startDownload(attachment(QStringLiteral("u1"), QStringLiteral("report.pdf"),
                                            QStringLiteral("size=25"), 25)));
    EXPECT_EQ(later->item(QStringLiteral("u1")).filePathText(), first);
    EXPECT_EQ(QFileInfo(first).size(), 25);
    EXPECT_EQ(QFileInfo(second).size(), 30);
}

// Two attachments of one name downloading at the same time: neither file exists until its
// transfer ends, and the second to end must not replace the first one's file.
TEST_F(DownloadsTest, AttachmentsOfOneNameDownloadingTogetherGetFilesOfTheirOwn)
{
    const ChatAttachmentModel a = attachment(QStringLiteral("t1"), QStringLiteral("same.pdf"),
                                             QStringLiteral("size=2100&slow=1"), 2100);
    const ChatAttachmentModel b = attachment(QStringLiteral("t2"), QStringLiteral("same.pdf"),
                                             QStringLiteral("size=3000&slow=1"), 3000);
    runTask(downloadTogether(a, b));
    const QString first = downloads->item(QStringLiteral("t1")).filePathText();
    const QString second = downloads->item(QStringLiteral("t2")).filePathText();
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).size(), 2100);
    EXPECT_EQ(QFileInfo(second).size(), 3000);
    EXPECT_EQ(QDir(downloadsFolder()).entryList(QDir::Files).size(), 2);
}

TEST_F(DownloadsTest, WithoutADownloadsFolderTheDocumentsFolderIsUsed)
{
    // SetUp makes the downloads folder but not this one. The first base is left missing, so the
    // second in the list is chosen.
    QDir().mkpath(root.filePath(QStringLiteral("documents")));
    auto fallback = makeDownloads(
        {root.filePath(QStringLiteral("missing")), root.filePath(QStringLiteral("documents"))});
    EXPECT_EQ(fallback->downloadsDirectory(),
              root.filePath(QStringLiteral("documents/Vesk Downloads")));
}

TEST_F(DownloadsTest, FilesOpenWithoutAShell)
{
    // Blanks, & and ; would split or end a command in a shell. The path has to reach the opener as
    // one unchanged string.
    const QString odd = downloadsFolder() + QStringLiteral("/a & b; rm -rf x.txt");
    writeFile(odd, "x");
    // The opener would have said true, and the path is absent from its record below: the view
    // model itself turns down a file that does not exist.
    EXPECT_FALSE(downloads->openFile(downloadsFolder() + QStringLiteral("/missing.txt")));
    EXPECT_TRUE(downloads->openFile(odd));
    EXPECT_TRUE(downloads->revealInFolder(odd));
    EXPECT_EQ(opener.opened, QStringList{odd});
    EXPECT_EQ(opener.revealed, QStringList{odd});
}

// Takes a 304-character name through a real transfer, so that the shortened name is proved to work
// on the file system and not just in the string tests.
TEST_F(DownloadsTest, ALongNameDownloadsShortened)
{
    const QString longName = QString(300, u'n') + QStringLiteral(".txt");
    runTask(downloads->startDownload(
        attachment(QStringLiteral("l1"), longName, QStringLiteral("size=12"), 12)));
    const DownloadItem done = downloads->item(QStringLiteral("l1"));
    ASSERT_EQ(done.status, DownloadStatus::completed) << done.errorText().toStdString();
    const QFileInfo saved(done.filePathText());
    EXPECT_EQ(saved.absolutePath(), downloadsFolder());
    EXPECT_TRUE(saved.fileName().endsWith(QStringLiteral(".txt")));
    EXPECT_LE(saved.fileName().toUtf8().size(), DownloadsViewModel::kMaxNameBytes);
    EXPECT_EQ(saved.size(), 12);
}

// Attachments sharing a name too long to number as it stands still get files of their own: the
// number is never cut off with the name's tail.
TEST_F(DownloadsTest, LongNamesSharedByAttachmentsGetFilesOfTheirOwn)
{
    const QString names[] = {
        QString(300, u'n') + QStringLiteral(".txt"),
        QString(140, QChar(0x0641)) + QStringLiteral(".pdf"),
        QString(260, u'x') + QStringLiteral(".an-extension-too-long-to-keep"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.right(40).toStdString());
        QSet<QString> paths;
        for (int copy = 0; copy < 3; ++copy) {
            const QString id = QStringLiteral("%1-%2").arg(name.right(3)).arg(copy);
            runTask(downloads->startDownload(attachment(id, name, QStringLiteral("size=12"), 12)));
            const DownloadItem done = downloads->item(id);
            ASSERT_EQ(done.status, DownloadStatus::completed) << done.errorText().toStdString();
            const QFileInfo saved(done.filePathText());
            EXPECT_EQ(saved.size(), 12);
            EXPECT_LE(saved.fileName().toUtf8().size() +
                          qsizetype(qstrlen(DownloadsViewModel::kPartSuffix)),
                      DownloadsViewModel::kMaxNameBytes);
            paths.insert(saved.filePath());
        }
        EXPECT_EQ(paths.size(), 3);
    }
}

// Without a Downloads or Documents folder, files go to the private folder under the home, made
// for the user alone; never to the shared temporary folder.
TEST_F(DownloadsTest, WithoutUsualFoldersTheFolderIsPrivate)
{
    const QString own = root.filePath(QStringLiteral("home/.local/share/vesk/Vesk Downloads"));
    // Built by hand because a private folder is needed. The last two arguments keep their
    // defaults, so this view model is not given the fixture's writer.
    auto fallback = std::make_unique<DownloadsViewModel>(
        *client, *bytes, chatFiles.get(), opener,
        DownloadFolders{{root.filePath(QStringLiteral("missing"))},
                        root.filePath(QStringLiteral("cache/downloads_index.json")),
                        own});
    runTask(fallback->startDownload(attachment(QStringLiteral("p1"), QStringLiteral("secret.txt"),
                                               QStringLiteral("size=20"), 20)));
    const DownloadItem done = fallback->item(QStringLiteral("p1"));
    ASSERT_EQ(done.status, DownloadStatus::completed) << done.errorText().toStdString();
    EXPECT_EQ(done.filePathText(), own + QStringLiteral("/secret.txt"));
    // On Unix, permissions() also reports what the current user may do, in flags of their own. The
    // mask keeps owner, group and other, so the comparisons below can be exact.
    constexpr auto kModes =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Owner rights alone, 0700 for the folder and 0600 for the file.
    EXPECT_EQ(QFileInfo(own).permissions() & kModes,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QFileInfo(done.filePathText()).permissions() & kModes,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const DownloadFolders standard = DownloadFolders::standard(root.filePath(QStringLiteral("c")));
    const QString temporary = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    EXPECT_FALSE(standard.baseFolders.contains(temporary));
    EXPECT_FALSE(standard.privateFolder.isEmpty());
    EXPECT_NE(standard.privateFolder, QDir(temporary).filePath(QStringLiteral("Vesk Downloads")));
}

// The private folder stays inside the home folder wherever the environment puts the data
// folder: one outside it (XDG_DATA_HOME in the shared temporary folder) is not used.
TEST_F(DownloadsTest, ThePrivateFolderIsInsideTheHomeFolder)
{
    // The environment belongs to the whole process, so both values are kept and put back at the
    // end for the tests that run later.
    const QByteArray homeBefore = qgetenv("HOME");
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
    const QString home = root.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    struct Case
    {
        const char *name;
        QString dataHome;
        // Either the full path expected, or the word "inside", which asks merely that the folder
        // lies under dataHome.
        QString expected;
    };
    const QList<Case> cases{
        {"data folder outside the home", root.filePath(QStringLiteral("elsewhere/data")),
         QDir(home).filePath(QStringLiteral(".vesk/Vesk Downloads"))},
        {"data folder inside the home", QDir(home).filePath(QStringLiteral(".local/share")),
         QStringLiteral("inside")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("XDG_DATA_HOME", c.dataHome.toUtf8());
        const QString folder =
            DownloadFolders::standard(root.filePath(QStringLiteral("c"))).privateFolder;
        // The slash at the end keeps a sibling such as home2 from passing as inside home. These
        // checks do not leave the test on failure, so the environment is still restored below.
        EXPECT_TRUE(folder.startsWith(home + QLatin1Char('/'))) << qPrintable(folder);
        if (c.expected != QLatin1String("inside"))
            EXPECT_EQ(folder, c.expected);
        else
            EXPECT_TRUE(folder.startsWith(c.dataHome + QLatin1Char('/'))) << qPrintable(folder);
    }
    qputenv("HOME", homeBefore);
    // A null value means the variable was not set; putting it back as an empty string would not be
    // the same.
    if (dataBefore.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataBefore);
}

// A body longer than its message announced is stopped early, the user is told, and nothing of
// it stays on the disk.
TEST_F(DownloadsTest, ABodyLargerThanAnnouncedIsStoppedAndReported)
{
    for (const QString &query :
         {QStringLiteral("size=3000000"), QStringLiteral("size=3000000&slow=1")}) {
        // The query's length makes the ids differ, big12 and big19, so the second round does not
        // meet the failed item of the first.
        const QString id = QStringLiteral("big") + QString::number(query.size());
        runTask(downloads->startDownload(attachment(id, QStringLiteral("small.txt"), query, 10)));
        const DownloadItem failed = downloads->item(id);
        EXPECT_EQ(failed.status, DownloadStatus::failed) << query.toStdString();
        // The item carries the message's key itself, which is compared here as it stands.
        EXPECT_EQ(failed.errorText(), QLatin1String(DownloadsViewModel::kTooLargeKey));
        EXPECT_TRUE(QDir(downloadsFolder()).entryList(QDir::Files).isEmpty());
    }
}

// A file the user has just sent is recorded as downloaded without being read again: the send
// has handed its bytes to the byte cache already.
TEST_F(DownloadsTest, ASentFileIsRecordedWithoutReadingItAgain)
{
    const QString sent = root.filePath(QStringLiteral("sent/photo.png"));
    writeFile(sent, QByteArray(5000, 'x'));
    // No task is run: the item has to be completed as soon as the call returns. The file lies
    // outside the downloads folder, and its path is kept as given.
    downloads->markCompleted(QStringLiteral("s1"), 5000, sent);
    const DownloadItem done = downloads->item(QStringLiteral("s1"));
    EXPECT_EQ(done.status, DownloadStatus::completed);
    EXPECT_EQ(done.filePath, sent);
    EXPECT_EQ(done.totalBytes, 5000);
    // Looks under the id and under the path, since bytes read again could have been cached by
    // either.
    EXPECT_FALSE(bytes->cachedBytes(QStringLiteral("s1")));
    EXPECT_FALSE(bytes->cachedBytes(sent));
}

} // namespace
} // namespace vesk::test
