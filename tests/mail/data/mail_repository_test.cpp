// The mail repository against the stand-in: the response store's names and keys, when it
// answers instead of the network, when it is emptied, the unread folder built from inbox
// pages, the counters, sending (JSON and multipart), the workspace header and encoded paths,
// and failures as MailException.

#include "mail_repository_fixture.h"

#include "core/storage/gui_thread_disk_guard.h"
#include "mail/data/mail_plan_status.h"
#include "support/captured_log.h"
#include "support/held_pool.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace vesk;
using namespace vesk::test;

namespace {

// The page is not part of the query here: it goes separately to fetchFolderLetters and
// toQueryParameters, so one query value can be used for several pages. An omitted search gives the
// plain folder.
MailboxQuery folderQuery(LetterFolderModel folder, const QString &search = {})
{
    return MailboxQuery{folder, search, {}};
}

// A stored answer's key is the path below letters/, a colon, and the query parameters as compact
// JSON with sorted names. A folder list has an empty path, so its key starts with the colon;
// letter 102 gives "102/:{}".
TEST_F(MailRepositoryTest, ResponseStoreKeys)
{
    runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)));
    runTask(repository->fetchCounts(own()));
    runTask(repository->getLetter(own(), QString::fromLatin1(dev::LetterStore::kReadLetterId)));
    const QStringList keys = storedKeys(own());
    EXPECT_TRUE(keys.contains(R"(:{"folder":"inbox","page":1,"page_size":25})"))
        << keys.join(' ').toStdString();
    // No outbox or archive list was asked for by name: fetchCounts fetched the first page of both
    // to count them, and those answers are stored under the same keys a folder view would use.
    EXPECT_TRUE(keys.contains(R"(:{"folder":"outbox","page":1,"page_size":25})"));
    EXPECT_TRUE(keys.contains(R"(:{"folder":"archived","page":1,"page_size":25})"));
    EXPECT_TRUE(keys.contains("counts/:{}"));
    EXPECT_TRUE(keys.contains("102/:{}"));

    // The same folder, page and search share one entry; another search is another entry.
    runTask(
        repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox, " گزارش ")));
    // With the store no longer preferred, the second search goes to the network and its answer is
    // stored again. It lands on the entry of the first search, since the padding spaces are
    // trimmed before the key is made: two searches, one new key.
    repository->setPreferCache(false);
    runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox, "گزارش")));
    EXPECT_EQ(storedKeys(own()).size(), keys.size() + 1);
    EXPECT_TRUE(storedKeys(own()).contains(
        QStringLiteral(R"(:{"folder":"inbox","page":1,"page_size":25,"q":"گزارش"})")));
    // Each workspace has a store of its own, so reading one leaves the other's empty.
    EXPECT_TRUE(storedKeys(member()).isEmpty());
}

// The preference covers folder lists. A letter is asked from the server even while the store is
// preferred, and its stored copy is replaced by the new answer.
TEST_F(MailRepositoryTest, PreferCacheAnswersListsFromTheStoreButNeverALetter)
{
    const LetterListResponse first =
        runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::outbox)));
    ASSERT_EQ(first.letters.size(), 1);
    EXPECT_EQ(letterListCalls(), 1);
    repository->setPreferCache(true);
    const LetterListResponse again =
        runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::outbox)));
    EXPECT_EQ(again, first);
    // Still one call after two fetches, so the second list came from the store.
    EXPECT_EQ(letterListCalls(), 1);

    const QString letterPath =
        QStringLiteral("businesses/") + own() + QStringLiteral("/letters/102");
    runTask(repository->getLetter(own(), QStringLiteral("102")));
    // Changing the subject on the server between the two reads tells them apart: a detail served
    // from the store would still carry the old subject.
    store()
        .letter(QStringLiteral("102"), own())
        ->insert(QStringLiteral("subject"), QStringLiteral("changed"));
    const LetterDetail detail = runTask(repository->getLetter(own(), QStringLiteral("102")));
    EXPECT_EQ(server->callCount(letterPath), 2);
    EXPECT_EQ(detail.letter.subject, "changed");
    // The second answer also overwrote the stored detail, so the peek shows the new subject and
    // not the one stored first.
    EXPECT_EQ(repository->cachedLetterDetail(own(), QStringLiteral("102"))->letter.subject,
              "changed");

    repository->setPreferCache(false);
    runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::outbox)));
    EXPECT_EQ(letterListCalls(), 2);
}

// The stored copy is the fallback when no reply arrives at all, for single letters as well as
// lists. A reply with an error status is handled differently, as the next test shows.
TEST_F(MailRepositoryTest, WithoutAnAnswerTheStoredCopyIsServed)
{
    runTask(repository->getLetter(own(), QStringLiteral("102")));
    runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)));
    // Turned off so that the store can only be reached through the failed request, not by being
    // asked first.
    repository->setPreferCache(false);
    takeServerDown();

    EXPECT_EQ(runTask(repository->getLetter(own(), QStringLiteral("102"))).letter.id, "102");
    EXPECT_FALSE(
        runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)))
            .letters.isEmpty());
    // Letter 101 was not read before the server went down, so there is no copy to fall back to and
    // the failure reaches the caller.
    const MailOutcome neverOpened =
        mailOutcomeOf(repository->getLetter(own(), QStringLiteral("101")));
    EXPECT_TRUE(neverOpened.threw);
    // No HTTP reply means no status; callers can tell a network failure from a server's refusal by
    // this.
    EXPECT_FALSE(neverOpened.status);
    EXPECT_FALSE(neverOpened.message.isEmpty());
    // mailOutcomeOf puts "unexpected" before the text of anything that is not a MailException, so
    // this checks the exception's type. The check below it makes sure the message is translated
    // text and not its bare key.
    EXPECT_FALSE(neverOpened.message.startsWith("unexpected"));
    EXPECT_NE(neverOpened.message, "mail.network_error");
}

TEST_F(MailRepositoryTest, ServerErrorsAreNotServedFromTheStore)
{
    runTask(repository->getLetter(own(), QStringLiteral("102")));
    // Scripted for one reply only. A copy of letter 102 is in the store at this point, so a
    // fallback would be possible and must not happen.
    reply(QStringLiteral("102/"), 500, R"({"error": "خطای سرور"})");
    const MailOutcome failed = mailOutcomeOf(repository->getLetter(own(), QStringLiteral("102")));
    EXPECT_TRUE(failed.threw);
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.message, QStringLiteral("خطای سرور"));
    // The failed read leaves the stored copy in place; it can still serve a later request that
    // gets no reply.
    EXPECT_TRUE(storedKeys(own()).contains("102/:{}"));

    // A 401 that a token refresh does not repair.
    reply(QStringLiteral("counts/"), 401, "{}", 2);
    // The 401 is scripted twice, so the repeated request after a refresh meets it as well. Its
    // body names no error, which is why the message is the translated general one.
    const MailOutcome unauthorised = mailOutcomeOf(repository->fetchCounts(own()));
    EXPECT_EQ(unauthorised.status, 401);
    EXPECT_EQ(unauthorised.message, translated("errors.unauthorized"));

    // Valid JSON with status 200, but an array where an object is expected: it is reported as an
    // invalid response and not read as zero counts.
    reply(QStringLiteral("counts/"), 200, "[1, 2]");
    EXPECT_EQ(mailOutcomeOf(repository->fetchCounts(own())).message, "mail.invalid_response");
}

// A write can change any list, counter or detail, so the whole store of the workspace is dropped
// instead of single entries. The write generation counts successful writes and lets other code
// notice them.
TEST_F(MailRepositoryTest, AnySuccessfulWriteEmptiesTheStore)
{
    runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)));
    ASSERT_FALSE(storedKeys(own()).isEmpty());
    runTask(repository->setLabel(own(), QStringLiteral("102"), QStringLiteral("مالی")));
    EXPECT_TRUE(storedKeys(own()).isEmpty());
    EXPECT_EQ(repository->writeGeneration(), 1);

    // Even with the store preferred the list must be fetched again, because the label write
    // emptied it. That makes two list calls, and the new answer carries the label.
    repository->setPreferCache(true);
    const LetterListResponse inbox =
        runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)));
    EXPECT_EQ(letterListCalls(), 2);
    const auto labelled = std::find_if(inbox.letters.begin(), inbox.letters.end(),
                                       [](const LetterSummary &l) { return l.id == "102"; });
    // The iterator is dereferenced just below, so the test has to stop here if letter 102 is not
    // in the list.
    ASSERT_NE(labelled, inbox.letters.end());
    EXPECT_EQ(labelled->label, QStringLiteral("مالی"));

    // A failed write leaves both as they were.
    reply(QStringLiteral("102/label/"), 500, "{}");
    EXPECT_TRUE(mailOutcomeOf(repository->setLabel(own(), QStringLiteral("102"), QString())).threw);
    EXPECT_FALSE(storedKeys(own()).isEmpty());
    EXPECT_EQ(repository->writeGeneration(), 1);
}

// The list is requested before the write and answered after it, so it may describe the letters as
// they were before. Storing it would put old data back into a store the write had just emptied.
TEST_F(MailRepositoryTest, AReadOvertakenByAWriteIsReturnedButNotStored)
{
    // The reply is held back for a while, which gives the write below time to finish first.
    server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/"),
                   {200, {}, 400, false, "application/json", 1, true});
    std::optional<LetterListResponse> slow;
    // The task starts at once and runs until it waits for the network, so the request is under way
    // when the write begins. The result lands in slow, which has to outlive the task.
    auto reading = keepResult(
        repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)), &slow);
    runTask(repository->recipientAction(
        own(), QString::fromLatin1(dev::LetterStore::kReadRecipientId), QStringLiteral("unread")));
    ASSERT_TRUE(waitUntil([&] { return slow.has_value(); }));
    EXPECT_FALSE(slow->letters.isEmpty());
    EXPECT_TRUE(storedKeys(own()).isEmpty());
}

// A sign-out empties the cache's memory (while the user's id is still known, during the logout
// call) and forgets the user: a list that arrives after it is returned but not stored, in
// memory or on disk, and the store is not emptied again by a write that lands after it.
TEST_F(MailRepositoryTest, AnAnswerArrivingAfterASignOutIsNotStored)
{
    // Each row starts a request, changes the cache or the user while it is in flight, and then
    // checks whether the late answer was stored.
    const struct
    {
        const char *name;
        // What the repository's user lookup returns by the time the answer arrives.
        std::optional<QString> userAfter;
        // True sends a label write in place of the list read; its completion must not bring the
        // emptied store back either.
        bool write;
        // Meanwhile only a clean-up deleted an expired file: the answer is still the user's.
        bool cleanUp = false;
    } cases[] = {
        {"the id still known", demoUser(), false},
        {"the user forgotten", std::nullopt, false},
        {"another user", QStringLiteral("someone-else"), false},
        {"a write, the id still known", demoUser(), true},
        {"a clean-up", demoUser(), false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have left another user or none, and the request has to start as the
        // demo user's.
        userId = demoUser();
        server->script(QStringLiteral("businesses/") + own() + QStringLiteral("/letters/") +
                           (c.write ? QStringLiteral("102/label/") : QString()),
                       {200, {}, 400, false, "application/json", 1, true});
        bool ended = false;
        std::optional<LetterListResponse> late;
        // Both helpers return the same task type, so either call can be held here. A write sets
        // ended and a read sets late; the wait below accepts whichever the row uses.
        auto reading =
            c.write ? markDone(repository->setLabel(own(), QStringLiteral("102"), {}), &ended)
                    : keepResult(repository->fetchFolderLetters(
                                     own(), folderQuery(LetterFolderModel::inbox)),
                                 &late);
        if (c.cleanUp) {
            // A file dated a year back gives the clean-up something to delete. Its time is set
            // while it is open, as QFile requires.
            QFile expired(QDir(*cache.cacheDirectory()).filePath(QStringLiteral("old.json")));
            ASSERT_TRUE(expired.open(QIODevice::WriteOnly));
            ASSERT_TRUE(expired.setFileTime(QDateTime::currentDateTimeUtc().addYears(-1),
                                            QFileDevice::FileModificationTime));
            expired.close();
            cache.cleanup();
        } else {
            // The cache is emptied before the user changes, the order of a sign-out. In the rows
            // where the id stays known, comparing user ids alone would not notice that anything
            // happened.
            cache.clear();
        }
        userId = c.userAfter;
        ASSERT_TRUE(waitUntil([&] { return ended || late.has_value(); }));
        if (!c.write) {
            EXPECT_FALSE(late->letters.isEmpty());
        }
        if (c.cleanUp) {
            // Deleting an expired file is no sign-out, so the answer must be stored. The test
            // waits for it since the entry may appear a little after the caller has its result.
            ASSERT_TRUE(
                waitUntil([&] { return cache.peekResource(storeName(own())).has_value(); }));
        } else {
            // The peek covers memory. The disk is checked after pending work has ended, because a
            // write still in the queue would let an early look find nothing. The name is built
            // from the demo user's id, so this is the store of the user who made the request,
            // whoever is known now.
            EXPECT_FALSE(cache.peekResource(storeName(own())));
            ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
            EXPECT_TRUE(cache.loadResource(storeName(own())).isEmpty());
        }
        // Empties the store for the next row, which the clean-up row would otherwise leave filled.
        cache.clear();
    }
}

// The unread walk is the signed-in user's: after a sign-out the next user's pages walk the
// inbox again.
TEST_F(MailRepositoryTest, TheUnreadWalkIsForgottenAtASignOut)
{
    // Four full pages of letters are added, so a complete walk of the inbox takes at least four
    // list calls. The tests below count on the same minimum.
    store().addInboxLetters(own(), 4 * MailboxQuery::kPageSize, 3);
    repository->setPreferCache(false);
    const MailboxQuery unread = folderQuery(LetterFolderModel::unread);
    runTask(repository->fetchFolderLetters(own(), unread, 1));
    const int walked = letterListCalls();
    // Cache first, user second, as at a sign-out. Page 2 is then asked for as another user: a walk
    // kept from before would answer it with no call at all.
    cache.clear();
    userId = QStringLiteral("someone-else");
    runTask(repository->fetchFolderLetters(own(), unread, 2));
    EXPECT_GE(letterListCalls() - walked, 4) << "the walk of the user before was served";
}

// The server has no unread list here, so the repository walks the inbox pages, keeps the unread
// letters and cuts its own pages from them. Total, page and hasMore therefore describe the
// filtered letters, not the inbox.
TEST_F(MailRepositoryTest, UnreadFolderIsBuiltFromInboxPages)
{
    // The letters the workspace starts with are removed so that the numbers below are exact.
    store().letters.removeIf([](const QJsonObject &letter) {
        return letter.value("_workspace").toString() == member();
    });
    // 72 inbox letters over three pages, every sixth read: 60 unread.
    store().addInboxLetters(member(), 72, 6);
    // Asking for the last page first shows that it needs the whole walk. Of 72 letters 12 are
    // read, leaving 60: pages of 25, 25 and 10, with nothing after the third.
    const LetterListResponse third = runTask(
        repository->fetchFolderLetters(member(), folderQuery(LetterFolderModel::unread), 3));
    EXPECT_EQ(third.total, 60);
    EXPECT_EQ(third.letters.size(), 10);
    EXPECT_EQ(third.page, 3);
    EXPECT_FALSE(third.hasMore);
    for (const LetterSummary &letter : third.letters)
        EXPECT_FALSE(letter.isRead);
    const int pagesAsked =
        server->callCount(QStringLiteral("businesses/") + member() + QStringLiteral("/letters/"));
    // 72 letters in pages of 25 are three inbox pages, each asked for once.
    EXPECT_EQ(pagesAsked, 3);

    const LetterListResponse second = runTask(
        repository->fetchFolderLetters(member(), folderQuery(LetterFolderModel::unread), 2));
    EXPECT_EQ(second.letters.size(), 25);
    EXPECT_TRUE(second.hasMore);
    // Every group of six letters has five unread ones. The 25 unread letters of page one use up
    // five groups, or 30 letters, so page two opens with Letter 31.
    EXPECT_EQ(second.letters.first().subject, "Letter 31");
    // The pages came from the store this time.
    EXPECT_EQ(
        server->callCount(QStringLiteral("businesses/") + member() + QStringLiteral("/letters/")),
        pagesAsked);
}

// Paging through a large mailbox writes each page's answer once, by itself: no file of the
// store grows with the pages fetched before.
TEST_F(MailRepositoryTest, EachAnswerIsStoredByItself)
{
    store().addInboxLetters(own(), 8 * MailboxQuery::kPageSize);
    for (int page = 1; page <= 8; ++page)
        runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox), page));
    // The first page, as stored, gives the size one answer has; the limit for the files is derived
    // from it.
    const std::optional<QJsonObject> first = repository->peekCache(
        own(), QString(), folderQuery(LetterFolderModel::inbox).toQueryParameters(1));
    ASSERT_TRUE(first);
    const qint64 pageBytes = QJsonDocument(*first).toJson(QJsonDocument::Compact).size();
    // Files are written in the background, so they can be counted and measured only once that work
    // has ended.
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    const QDir folder(*cache.cacheDirectory());
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("resources_letters_*")}, QDir::Files);
    // At least one file for each of the eight pages. The count is a minimum because the store may
    // keep other files under the same prefix.
    ASSERT_GE(files.size(), 8);
    // Twice a page plus 4096 bytes leaves room for what is stored around an answer. A file that
    // collected the pages would hold about eight of them at the end and go over the limit.
    for (const QFileInfo &file : files)
        EXPECT_LT(file.size(), 2 * pageBytes + 4096) << file.fileName().toStdString();
    EXPECT_EQ(storedKeys(own()).size(), 8);
}

// The unread folder walks the inbox once for its first page; the pages after it take that walk
// until a write changes the letters.
TEST_F(MailRepositoryTest, TheUnreadWalkServesThePagesAfterIt)
{
    store().addInboxLetters(own(), 4 * MailboxQuery::kPageSize, 3);
    // With the store not preferred, stored inbox pages cannot explain a missing list call: pages
    // two and three must come from the kept walk.
    repository->setPreferCache(false);
    const MailboxQuery unread = folderQuery(LetterFolderModel::unread);
    const LetterListResponse first = runTask(repository->fetchFolderLetters(own(), unread, 1));
    const int walked = letterListCalls();
    EXPECT_GE(walked, 4);
    const LetterListResponse second = runTask(repository->fetchFolderLetters(own(), unread, 2));
    const LetterListResponse third = runTask(repository->fetchFolderLetters(own(), unread, 3));
    EXPECT_EQ(letterListCalls(), walked) << "a page walked the inbox again";
    EXPECT_EQ(second.total, first.total);
    ASSERT_FALSE(second.letters.isEmpty());
    // The same total but another first letter: the kept walk is cut at the right place and does
    // not repeat page one.
    EXPECT_NE(second.letters.first().id, first.letters.first().id);
    EXPECT_EQ(third.page, 3);

    // A write may have changed what is unread: the next page walks again.
    runTask(repository->setLabel(own(), QString::fromLatin1(dev::LetterStore::kReadLetterId),
                                 QStringLiteral("x")));
    const int before = letterListCalls();
    runTask(repository->fetchFolderLetters(own(), unread, 2));
    EXPECT_GE(letterListCalls() - before, 4);
}

// A stored letter detail is parsed once until its entry changes.
TEST_F(MailRepositoryTest, AStoredDetailIsParsedOnce)
{
    const QString id = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    EXPECT_FALSE(repository->cachedLetterDetail(own(), id));
    // A letter that is not stored has a revision too, so a caller can compare the number before
    // and after without first asking whether there is an entry.
    const quint64 none = repository->cachedLetterRevision(own(), id);
    runTask(repository->getLetter(own(), id));
    const quint64 stored = repository->cachedLetterRevision(own(), id);
    EXPECT_NE(stored, none);
    const std::optional<LetterDetail> once = repository->cachedLetterDetail(own(), id);
    const std::optional<LetterDetail> twice = repository->cachedLetterDetail(own(), id);
    ASSERT_TRUE(once && twice);
    // Copies of a QString share one buffer until one is changed. Equal addresses mean both details
    // came from one parsed object; a second parse would have allocated a new body.
    EXPECT_EQ(once->letter.body.constData(), twice->letter.body.constData()) << "parsed again";
    // Looking at a detail does not move its revision; only a change of the entry does.
    EXPECT_EQ(repository->cachedLetterRevision(own(), id), stored);

    // A write empties the store: the revision moves and nothing is found.
    runTask(repository->setLabel(own(), id, QStringLiteral("x")));
    EXPECT_NE(repository->cachedLetterRevision(own(), id), stored);
    EXPECT_FALSE(repository->cachedLetterDetail(own(), id));
}

// The walk must not rely on has_next alone. A server that keeps promising more while sending no
// letters would otherwise keep it going.
TEST_F(MailRepositoryTest, UnreadWalkStopsOnAnEmptyPage)
{
    reply(QString(), 200,
          R"({"letters": [], "pagination": {"page": 1, "total_count": 99, "has_next": true}})");
    const LetterListResponse unread =
        runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::unread)));
    // The total is the number of unread letters found, not the 99 the server claims.
    EXPECT_EQ(unread.total, 0);
    EXPECT_EQ(letterListCalls(), 1);
}

// The reply's own outbox and archive numbers, 40 and 50, are replaced by the totals of those two
// lists, each holding one letter here. The other counters are taken as sent.
TEST_F(MailRepositoryTest, CountersTakeOutboxAndArchiveFromTheirLists)
{
    reply(QStringLiteral("counts/"), 200,
          R"({"inbox_unread": 3, "inbox_total": 9, "paraf": 2, "outbox": 40, "archived": 50})");
    const MailCounts counts = runTask(repository->fetchCounts(own()));
    EXPECT_EQ(counts.inboxUnread, 3);
    EXPECT_EQ(counts.inboxTotal, 9);
    EXPECT_EQ(counts.paraf, 2);
    EXPECT_EQ(counts.outbox, 1);
    EXPECT_EQ(counts.archived, 1);
}

TEST_F(MailRepositoryTest, EveryCallCarriesTheWorkspaceAndEncodesIdentifiers)
{
    // An identifier goes into the path as one segment. Unencoded, this one would add slashes,
    // climb a level with ".." and start a query at "?"; encoded, it stays a single odd name the
    // server does not know.
    mailOutcomeOf(repository->getLetter(own(), QStringLiteral("a/../b?c")));
    runTask(repository->fetchMembers(own()));
    mailOutcomeOf(
        repository->recipientAction(own(), QStringLiteral("x y"), QStringLiteral("read")));
    const QList<dev::LoggedRequest> sent = server->requests();
    ASSERT_EQ(sent.size(), 3);
    for (const dev::LoggedRequest &request : sent)
        EXPECT_EQ(request.businessIdHeader, own().toUtf8()) << request.rawPath.toStdString();
    EXPECT_TRUE(sent[0].rawPath.endsWith("/letters/a%2F..%2Fb%3Fc/"))
        << sent[0].rawPath.toStdString();
    // Without a search text the members request still carries an empty q.
    EXPECT_EQ(sent[1].rawQuery, "q=");
    EXPECT_TRUE(sent[2].rawPath.endsWith("/letters/recipients/x%20y/action/"));

    // A blank identifier is refused before anything is sent, so the request count stays at three.
    // With an empty segment the path would be that of the letter list.
    EXPECT_EQ(mailOutcomeOf(repository->getLetter(own(), QStringLiteral(" "))).message,
              "mail.not_found");
    EXPECT_EQ(server->requests().size(), 3);
}

// Numbers in a query are written as whole numbers only when they are exactly one; a fraction or
// a number past 64 bits keeps its own form instead of becoming the garbage of a cast.
TEST_F(MailRepositoryTest, QueryNumbersAreWrittenAsTheyAre)
{
    // The last row is 2 to the power 63, one more than the largest signed 64-bit number. It passes
    // for a whole number but does not fit, so it keeps its floating form with six digits. The plus
    // sign of an exponent is encoded as %2B, since a bare one can be read as a space.
    const struct
    {
        double value;
        const char *written;
    } cases[] = {
        {3, "n=3"},
        {-2, "n=-2"},
        {2.5, "n=2.5"},
        {1e300, "n=1e%2B300"},
        {9223372036854775808.0, "n=9.22337e%2B18"},
    };
    for (const auto &c : cases) {
        runTask(repository->request(own(), QStringLiteral("counts/"), "GET",
                                    {{QStringLiteral("n"), QJsonValue(c.value)}}, {}, true));
        ASSERT_FALSE(server->requests().isEmpty());
        EXPECT_EQ(server->requests().last().rawQuery, c.written) << c.value;
    }
}

TEST_F(MailRepositoryTest, TheStandInChecksTheWorkspaceHeader)
{
    const QString path = QStringLiteral("businesses/") + own() + QStringLiteral("/letters/counts/");
    for (const QByteArray &header : {QByteArray(), member().toUtf8()}) {
        ApiRequest call = ApiRequest::get(path);
        if (!header.isEmpty())
            call.setHeader("X-Business-Id", header);
        try {
            runTask(client->send(call));
            // Reached only when send returned without throwing.
            ADD_FAILURE() << "answered without the workspace's header";
        } catch (const ApiError &error) {
            EXPECT_EQ(error.status(), 400);
        }
    }
    ApiRequest call = ApiRequest::get(path);
    call.apply(businessOptions(own()));
    EXPECT_EQ(runTask(client->send(call)).status, 200);
}

// Without a user id there is no name to keep answers under, so the repository goes to the network
// each time, even with the store preferred and even when that fails.
TEST_F(MailRepositoryTest, WithoutAKnownUserNoStoreIsReadOrWritten)
{
    userId.reset();
    const QString anonymous = QStringLiteral("letters_anonymous_") + own();
    // An entry planted under a name that a store for an unknown user could have. If the repository
    // used such a name, it would serve the letter "stale".
    cache.saveResource(anonymous,
                       {{R"(:{"folder":"outbox","page":1,"page_size":25})",
                         QJsonObject{{"letters", QJsonArray{QJsonObject{{"id", "stale"}}}}}}});
    repository->setPreferCache(true);
    const LetterListResponse outbox =
        runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::outbox)));
    ASSERT_EQ(outbox.letters.size(), 1);
    // Letter 103 is the server's own, so the planted entry was not used.
    EXPECT_EQ(outbox.letters[0].id, "103");
    runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::outbox)));
    EXPECT_EQ(letterListCalls(), 2);
    // The planted entry is still alone: the two answers were not written beside it.
    EXPECT_EQ(cache.loadResource(anonymous).size(), 1);
    EXPECT_FALSE(repository->peekCache(
        own(), QString(), folderQuery(LetterFolderModel::outbox).toQueryParameters(1)));

    runTask(repository->getLetter(own(), QStringLiteral("102")));
    takeServerDown();
    // The letter was read a moment ago, but nothing was stored, so there is no copy to fall back
    // to.
    EXPECT_TRUE(mailOutcomeOf(repository->getLetter(own(), QStringLiteral("102"))).threw);
}

TEST_F(MailRepositoryTest, SendChecksFirstAndReadsTheNewId)
{
    LetterSendRequest reply;
    reply.mode = LetterComposeModeModel::reply;
    reply.parentId = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    // Markup with no text in it counts as an empty reply. The request is refused before the
    // network, as the empty request list shows.
    reply.body = QStringLiteral("<p></p>");
    EXPECT_EQ(mailOutcomeOf(repository->send(own(), reply)).message, "mail.reply_required");
    EXPECT_TRUE(server->requests().isEmpty());

    reply.body = QStringLiteral("<p>ok</p>");
    // A number is the new id only as a whole one that fits in 64 bits.
    const struct
    {
        const char *answer;
        // The id that send must return, or null where the answer has to be refused.
        const char *id;
    } ids[] = {
        {R"({"reply": {"id": 42}})", "42"},
        {R"({"reply": {"id": "a-1"}})", "a-1"},
        {R"({"reply": {"id": -7}})", "-7"},
        {R"({"reply": {"id": 42.5}})", nullptr},
        {R"({"reply": {"id": 1e300}})", nullptr},
        {R"({"reply": {"id": 9223372036854775808}})", nullptr},
        {R"({"reply": {"id": true}})", nullptr},
    };
    for (const auto &c : ids) {
        // The local request named reply hides the fixture's method of that name, hence the
        // explicit this.
        this->reply(QStringLiteral("101/reply/"), 201, c.answer);
        if (c.id) {
            EXPECT_EQ(runTask(repository->send(own(), reply)), c.id) << c.answer;
        } else {
            EXPECT_EQ(mailOutcomeOf(repository->send(own(), reply)).message,
                      "mail.invalid_response")
                << c.answer;
        }
    }

    LetterSendRequest create;
    create.subject = QStringLiteral("Hello");
    create.recipientIds = {QString::fromLatin1(dev::WorkspaceStore::kRezaId)};
    // A new letter is posted to the list path, and the answer holds a letter without an id. The
    // letter may exist by then, but the caller gets an error, because there is no id to open it
    // with.
    this->reply(QString(), 201, R"({"letter": {}})");
    EXPECT_EQ(mailOutcomeOf(repository->send(own(), create)).message, "mail.invalid_response");
}

// One attachment carries its bytes and the other a path that is read when sending. Both have to
// arrive as parts of the same form, after the text fields.
TEST_F(MailRepositoryTest, SendsAMultipartFormInTheBodysOrder)
{
    const QString reza = QString::fromLatin1(dev::WorkspaceStore::kRezaId);
    const QString maryam = QString::fromLatin1(dev::WorkspaceStore::kMaryamId);
    QFile onDisk(home.filePath("notes.txt"));
    ASSERT_TRUE(onDisk.open(QIODevice::WriteOnly));
    onDisk.write("from disk");
    onDisk.close();

    LetterSendRequest create;
    create.subject = QStringLiteral(" Budget ");
    create.body = QStringLiteral("<p>See the files</p>");
    // The same person twice: the form must name each recipient once, so two recipient_ids parts
    // are expected below.
    create.recipientIds = {reza, maryam, reza};
    create.needsParaf = true;
    create.label = QStringLiteral("مالی");
    create.attachments = {{QStringLiteral("a.txt"), 5, std::nullopt, QByteArray("bytes")},
                          {QStringLiteral("notes.txt"), 9, onDisk.fileName(), std::nullopt}};
    const QString id = runTask(repository->send(own(), create));

    const QByteArray body = server->requests().last().body;
    // Each search starts one character after the last match, so the parts must occur in this
    // order. It also makes the second recipient_ids match a second part and not the first one
    // again.
    qsizetype at = 0;
    for (const char *part :
         {"name=\"subject\"", "Budget", "name=\"number\"", "name=\"body\"",
          "name=\"recipient_ids\"", "name=\"recipient_ids\"", "name=\"needs_paraf\"", "true",
          "name=\"label\"", "name=\"attachments\"; filename=\"a.txt\"", "bytes",
          "name=\"attachments\"; filename=\"notes.txt\"", "from disk"}) {
        const qsizetype found = body.indexOf(part, at);
        ASSERT_GE(found, 0) << part;
        at = found + 1;
    }
    EXPECT_EQ(body.count("name=\"recipient_ids\""), 2);
    // An empty list of mentions adds no part, while the number, also not set here, is still sent
    // as a field.
    EXPECT_EQ(body.count("name=\"mentioned_user_ids\""), 0);

    const QJsonObject *letter = store().letter(id, own());
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->value("subject").toString(), "Budget");
    EXPECT_EQ(letter->value("recipients").toArray().size(), 2);
    EXPECT_EQ(letter->value("attachments").toArray().size(), 2);
}

TEST_F(MailRepositoryTest, AFileThatTurnsOutTooLargeIsNeverSent)
{
    QFile large(home.filePath("large.bin"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    // Resizing gives the file its length, one byte over the limit, without writing any content.
    ASSERT_TRUE(large.resize(LetterSendRequest::kMaxAttachmentBytes + 1));
    large.close();
    LetterSendRequest create;
    create.subject = QStringLiteral("Big");
    create.recipientIds = {QString::fromLatin1(dev::WorkspaceStore::kRezaId)};
    // The declared size of 10 bytes would pass a check of the request alone. The limit must be
    // applied to the file as it is when it is read, since it may have grown after it was picked.
    create.attachments = {{QStringLiteral("large.bin"), 10, large.fileName(), std::nullopt}};
    EXPECT_EQ(mailOutcomeOf(repository->send(own(), create)).message, "mail.file_too_large");
    // The other way a picked file can change: it is no longer there. It gets a message of its own,
    // and in both cases no request is made.
    create.attachments = {
        {QStringLiteral("gone.bin"), 10, home.filePath("gone.bin"), std::nullopt}};
    EXPECT_EQ(mailOutcomeOf(repository->send(own(), create)).message, "mail.file_unavailable");
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(MailRepositoryTest, RecipientActionsAndTheWritingAssistant)
{
    const QString entry = QString::fromLatin1(dev::LetterStore::kParafRecipientId);
    runTask(repository->recipientAction(own(), entry, QStringLiteral("paraf"),
                                        QStringLiteral("موافقم")));
    const QJsonObject mine = dev::LetterStore::myEntryOf(
        *store().letter(QString::fromLatin1(dev::LetterStore::kParafLetterId), own()));
    EXPECT_EQ(mine.value("paraf_note").toString(), QStringLiteral("موافقم"));
    EXPECT_TRUE(mine.value("parafed_at").isString());
    // The whole body is compared, so an added or dropped field fails the test. The label is sent
    // as an empty string even though the call gave none.
    EXPECT_EQ(
        QJsonDocument::fromJson(server->requests().last().body).object(),
        (QJsonObject{{"action", "paraf"}, {"note", QStringLiteral("موافقم")}, {"label", ""}}));

    const QString html = runTask(repository->aiAssist(own(), QString(), QStringLiteral("generate"),
                                                      QStringLiteral("S"), QStringLiteral("T")));
    EXPECT_TRUE(html.contains("<p>"));
    // Status 200 and usable html are not enough: the reply's success flag decides.
    reply(QStringLiteral("ai-assist/"), 200, R"({"success": false, "html": "<p>x</p>"})");
    EXPECT_EQ(mailOutcomeOf(repository->aiAssist(own(), {}, "generate", {}, {})).message,
              "mail.invalid_response");

    const QList<LetterPerson> members = runTask(repository->fetchMembers(own()));
    EXPECT_EQ(members.size(), 4);
}

// Letter text could reach the log in three ways, and each is tried: in the request that sends it,
// in the answer that returns it, and in an error message that repeats it.
TEST_F(MailRepositoryTest, LetterBodiesNeverReachTheLog)
{
    const auto sink = std::make_shared<CapturedLog>();
    const int handle = LogFacility::instance().addSink(sink);
    LetterSendRequest create;
    create.subject = QStringLiteral("Private subject");
    create.body = QStringLiteral("<p>secret-body-text</p>");
    create.recipientIds = {QString::fromLatin1(dev::WorkspaceStore::kRezaId)};
    const QString id = runTask(repository->send(own(), create));
    runTask(repository->getLetter(own(), id));
    // The error text becomes the exception's message, so it must not be logged on that path
    // either.
    reply(id + QStringLiteral("/"), 500, R"({"error": "failed on secret-body-text"})");
    mailOutcomeOf(repository->getLetter(own(), id));
    LogFacility::instance().removeSink(handle);
    // Shows that the sink did receive the requests' records; without this the two checks below
    // would also pass on an empty log.
    EXPECT_TRUE(sink->contains(QStringLiteral("http-request")));
    EXPECT_FALSE(sink->contains(QStringLiteral("secret-body-text")));
    EXPECT_FALSE(sink->contains(QStringLiteral("Private subject")));
}

TEST_F(MailRepositoryTest, PlanInactiveOnlyFromAnHttpErrorReply)
{
    store().inactivePlans.insert(member());
    // The check takes an exception_ptr, so the failure is caught here as it is. mailOutcomeOf
    // would reduce it to a message and a status.
    std::exception_ptr failure;
    try {
        runTask(repository->fetchCounts(member()));
    } catch (...) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    EXPECT_TRUE(isMailPlanInactiveFailure(failure));

    // The same phrase outside an error reply of the server locks nothing.
    EXPECT_FALSE(isMailPlanInactiveFailure(
        std::make_exception_ptr(MailException(QStringLiteral("Plan NOT ACTIVE")))));
    EXPECT_FALSE(isMailPlanInactiveFailure(
        std::make_exception_ptr(std::runtime_error("secretariat not active"))));
    // The same words as in the first refused case, now with a status: the status is what marks it
    // as a reply of the server. The capitals show that case is ignored.
    EXPECT_TRUE(isMailPlanInactiveFailure(
        std::make_exception_ptr(MailException(QStringLiteral("Plan NOT ACTIVE"), 403))));
    EXPECT_FALSE(isMailPlanInactiveMessage(std::nullopt));
    EXPECT_TRUE(isMailPlanInactiveMessage(QStringLiteral("این پلن منقضی شده")));
    EXPECT_TRUE(isMailPlanInactiveMessage(
        QStringLiteral("سیستم نامه‌نگاری فعال نیست")));
    // Naming the mail system is not enough; the message must also say that it is inactive or
    // expired.
    EXPECT_FALSE(isMailPlanInactiveMessage(QStringLiteral("سیستم نامه نگاری")));
}

} // namespace

namespace {

// A workspace joined since the start (its invitation accepted) has a mail of its own: empty,
// addressed to its active members. One the user is not a member of stays unknown.
TEST_F(MailRepositoryTest, AJoinedWorkspaceHasAnEmptyMailOfItsMembers)
{
    const QString inviting = QString::fromLatin1(dev::WorkspaceStore::kInvitingWorkspaceId);
    const MailOutcome before = mailOutcomeOf(
        repository->fetchFolderLetters(inviting, folderQuery(LetterFolderModel::inbox)));
    // The invitation is still open at this point, so the server answers as for an unknown
    // workspace.
    EXPECT_TRUE(before.threw);
    EXPECT_EQ(before.status, 404);

    // Stands for accepting the invitation: the entries are changed in place in the server's store,
    // and no new sign-in is needed for the mail to appear.
    for (QJsonObject &entry : server->workspaceStore().members[inviting])
        entry.insert(QStringLiteral("status"), QStringLiteral("active"));
    const LetterListResponse inbox =
        runTask(repository->fetchFolderLetters(inviting, folderQuery(LetterFolderModel::inbox)));
    EXPECT_TRUE(inbox.letters.isEmpty());
    QStringList names;
    for (const LetterPerson &person : runTask(repository->fetchMembers(inviting, true)))
        names.append(person.displayName);
    EXPECT_EQ(names.size(), 2) << names.join(", ").toStdString();
    // Every member must have a name to show, so no entry may come out blank.
    EXPECT_FALSE(names.contains(QString()));
}

// Runs a call to its end in the background; whether it threw lands in the given place.
QCoro::Task<> noteThrow(QCoro::Task<LetterListResponse> task, std::optional<bool> *threw)
{
    // Any exception counts, whatever its type, and the list itself is dropped. The flag is written
    // when the call has ended, so an empty optional means it is still running; the caller must
    // keep it alive until then.
    try {
        co_await std::move(task);
        *threw = false;
    } catch (...) {
        *threw = true;
    }
}

// After a restart the store holds a large page on disk and nothing in memory: a fresh cache
// and repository, as the next start makes them.
class ColdMailStoreTest : public MailRepositoryTest
{
protected:
    // A page of long letters fetched and written to disk; the page as it was answered.
    LetterListResponse storeALargePage()
    {
        store().addInboxLetters(own(), MailboxQuery::kPageSize);
        // Each subject grows by 3000 characters of two bytes in UTF-8, about 6 kB, so a page of 25
        // letters holds some 150 kB of subject text.
        for (QJsonObject &letter : store().letters)
            letter.insert(QStringLiteral("subject"),
                          letter.value("subject").toString() + QString(3000, QChar(0x0645)));
        const LetterListResponse page =
            runTask(repository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)));
        EXPECT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        qint64 largest = 0;
        for (const QFileInfo &file :
             QDir(*cache.cacheDirectory()).entryInfoList({QStringLiteral("resources_letters_*")}))
            largest = std::max(largest, file.size());
        // The disk guard reacts to large reads. If the page stayed under its limit, the tests
        // built on it would pass without proving anything, so the size is checked here.
        EXPECT_GT(largest, GuiThreadDiskGuard::kParseLimit);
        return page;
    }
    void restart()
    {
        // The repository holds a reference to its cache, so it must go before the cache is
        // replaced. The members are declared in the order that gives the same sequence at
        // destruction.
        coldRepository.reset();
        coldCache = std::make_unique<LocalCacheService>(processLogger, &storage);
        coldRepository = std::make_unique<HttpMailRepository>(*client, *coldCache, translations,
                                                              [this] { return userId; });
    }

    // The file of a letter's stored detail in the workspace's store.
    QString detailFile(const QString &letterId) const
    {
        // This repeats the store's own naming: the key as storedKeys lists it, hashed with SHA-256
        // and cut to 32 hex digits, after the store's name. If the store's naming changes, this
        // must change with it; the test that uses it first checks that the file exists.
        const QByteArray key = (letterId + QStringLiteral("/:{}")).toUtf8();
        const QString name =
            storeName(own()) + QLatin1Char('_') +
            QString::fromLatin1(
                QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
        return *cache.cacheDirectory() + QStringLiteral("/resources_") +
               LocalCacheService::encodeFileComponent(name) + QStringLiteral(".json");
    }

    std::unique_ptr<LocalCacheService> coldCache;
    std::unique_ptr<HttpMailRepository> coldRepository;
};

// The first mailbox request reads the store's index and page on the file pool (the guard fails
// the test for a GUI-thread read), whether the store answers first or for want of a network,
// and gives the page as it was stored.
TEST_F(ColdMailStoreTest, AColdStoreIsReadOffTheGuiThread)
{
    const LetterListResponse page = storeALargePage();
    ASSERT_EQ(page.letters.size(), MailboxQuery::kPageSize);
    struct Case
    {
        const char *name;
        bool preferCache;
        bool offline;
    };
    // The offline row comes last because takeServerDown destroys the server and no row could use
    // it afterwards.
    for (const Case &row : {Case{"the store first", true, false}, Case{"offline", false, true}}) {
        SCOPED_TRACE(row.name);
        // A new cache for each row, so that the second does not find the page in memory from the
        // first.
        restart();
        if (row.offline)
            takeServerDown();
        // After takeServerDown there is no server to ask for its count, hence the test of the
        // pointer here and below.
        const int calls = server ? letterListCalls() : 0;
        coldRepository->setPreferCache(row.preferCache);
        const LetterListResponse served = runTask(
            coldRepository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)));
        EXPECT_EQ(served, page);
        if (server) {
            EXPECT_EQ(letterListCalls(), calls) << "the store was not read first";
        }
    }
}

// After a restart the peeks hold nothing until the store is read, and never read it themselves
// (the guard fails the test for a GUI-thread read of the large page or letters): loadCache
// reads a page and loadStoredLetterDetails the details of the letters asked for, off the GUI
// thread, and the peeks give them from then on.
TEST_F(ColdMailStoreTest, PeeksSeeMemoryOnlyUntilTheStoreIsReadOffTheGuiThread)
{
    const LetterListResponse page = storeALargePage();
    const QString read = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    // Both letters are opened through the first repository, so a detail file exists for each. The
    // long bodies make them large enough for the guard to notice a read.
    for (const QString &id : {read, paraf}) {
        store().letter(id, own())->insert(QStringLiteral("body"),
                                          "<p>" + QString(3000, QChar(0x0645)) + "</p>");
        runTask(repository->getLetter(own(), id));
    }
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    ASSERT_TRUE(QFileInfo::exists(detailFile(read)));
    {
        // Lets the test itself touch the disk on this thread. The scope ends before the restart,
        // so the repository's reads are guarded again.
        GuiThreadDiskGuard::Allow fixture;
        QFile broken(detailFile(paraf));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Cut off in the middle of an object, so the file is found but cannot be parsed.
        broken.write("{\"key\": ");
    }
    restart();
    const MailQueryParameters inbox = folderQuery(LetterFolderModel::inbox).toQueryParameters(1);
    EXPECT_FALSE(coldRepository->peekCache(own(), QString(), inbox));
    EXPECT_FALSE(coldRepository->cachedLetterDetail(own(), read));
    // The revision while memory holds nothing; it must differ once the detail has been loaded, or
    // a view would not know to show it.
    const quint64 cold = coldRepository->cachedLetterRevision(own(), read);

    const std::optional<QJsonObject> stored =
        runTask(coldRepository->loadCache(own(), QString(), inbox));
    ASSERT_TRUE(stored);
    EXPECT_EQ(LetterListResponse::fromJson(*stored), page);
    // Loading also fills memory: the same peek that found nothing before now gives the page
    // without touching the disk.
    EXPECT_EQ(coldRepository->peekCache(own(), QString(), inbox), stored);

    // Only the letters asked for are read; a blank id and a letter never opened are skipped.
    EXPECT_TRUE(runTask(coldRepository->loadStoredLetterDetails(
        own(), {read, QString(), QString::fromLatin1(dev::LetterStore::kSentLetterId)})));
    const std::optional<LetterDetail> detail = coldRepository->cachedLetterDetail(own(), read);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->letter.id, read);
    EXPECT_NE(coldRepository->cachedLetterRevision(own(), read), cold);
    // The other letter was not asked for, so it stays unread although it has a file.
    EXPECT_FALSE(coldRepository->cachedLetterDetail(own(), paraf));
    // The result says whether the call brought anything new into memory, so a repeated call gives
    // false.
    EXPECT_FALSE(runTask(coldRepository->loadStoredLetterDetails(own(), {read})))
        << "what memory holds was read again";

    // A broken entry brings nothing, and is not sent to the file pool again each time the rows
    // are shown.
    EXPECT_FALSE(runTask(coldRepository->loadStoredLetterDetails(own(), {paraf})));
    {
        // While the pool is held, a task that needs a file read cannot finish. One that is ready
        // at once did not ask for a read, so the broken entry was remembered.
        test::HeldPool pool;
        auto again = coldRepository->loadStoredLetterDetails(own(), {paraf});
        EXPECT_TRUE(again.isReady()) << "the broken entry was read again";
    }
}

// The repository may go (sign-out, a workspace switch) while its store is read: the request
// ends there, before the network, and nothing touches the repository again.
TEST_F(ColdMailStoreTest, ARepositoryGoneWhileItsStoreIsReadEndsTheRequest)
{
    storeALargePage();
    restart();
    const int calls = letterListCalls();
    std::optional<bool> threw;
    {
        // The held pool keeps the store's read from finishing, so the repository is destroyed
        // while the request waits for it. Leaving the block lets the pool go on, and the request
        // resumes with its repository gone.
        test::HeldPool pool;
        auto fetching = noteThrow(
            coldRepository->fetchFolderLetters(own(), folderQuery(LetterFolderModel::inbox)),
            &threw);
        coldRepository.reset();
    }
    ASSERT_TRUE(waitUntil([&] { return threw.has_value(); }));
    EXPECT_TRUE(*threw);
    // The call ended with an exception and the server saw no new list request, so the request did
    // not go on to the network after the read.
    EXPECT_EQ(letterListCalls(), calls);
}

} // namespace
