// The letter readers against the wire's edge cases (reading rules, label precedence, counts
// that fall back on other keys, the thread's order), the mailbox query's parameters and the
// send request's checks and body.

#include "mail/data/letter_detail.h"
#include "mail/data/letter_list_response.h"
#include "mail/data/letter_send_request.h"
#include "mail/data/letter_summary.h"
#include "mail/data/mail_counts.h"
#include "mail/data/mail_labels.h"
#include "mail/data/mailbox_query.h"

#include "support/json_text.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace vesk;
using test::json;

namespace {

// Each test feeds literal JSON to a reader, or fills in a query or request by hand, and compares
// the resulting fields, so no server, storage or event loop takes part. The readers never report
// failure: wrong or absent input shows up as a default value, and that is what the expectations
// pin down. The request tests start from one valid request and change single fields, so an error
// key can be traced to that change. No state is shared between tests, so they can run in any
// order.
LetterSummary summary(const char *text)
{
    return LetterSummary::fromJson(json(text));
}

TEST(LetterRecords, ReadingRulesGiveDefaultsInsteadOfFailing)
{
    // Text and whole numbers are read across types: 12 becomes "12" and "4" becomes 4. Flags are
    // stricter, as both the text "true" and the number 1 give false here. "3.5" is not a whole
    // number, so threadCount falls back to its default, which is 1 and not 0.
    const LetterSummary letter = summary(R"({"id": 12, "subject": null, "number": 7.5,
        "is_read": "true", "is_archived": 1, "needs_paraf": true, "thread_count": "3.5",
        "recipient_extra": "4", "sent_at": "not a date", "recipient_id": 9})");
    EXPECT_EQ(letter.id, "12");
    EXPECT_EQ(letter.subject, "");
    EXPECT_EQ(letter.number, "7.5");
    EXPECT_FALSE(letter.isRead);
    EXPECT_FALSE(letter.isArchived);
    EXPECT_TRUE(letter.needsParaf);
    EXPECT_EQ(letter.threadCount, 1);
    EXPECT_EQ(letter.recipientExtra, 4);
    EXPECT_FALSE(letter.sentAt);
    EXPECT_EQ(letter.recipientId, std::optional<QString>("9"));
    // An absent id stays nullopt instead of turning into an empty string, unlike subject above.
    EXPECT_FALSE(summary("{}").recipientId);

    const LetterSummary dated = summary(R"({"sent_at": "2026-03-01T10:20:30.123456+03:30"})");
    ASSERT_TRUE(dated.sentAt);
    // The wall time is kept as sent, not converted to UTC or local time. QTime holds milliseconds,
    // so the six fractional digits .123456 end up as 123.
    EXPECT_EQ(dated.sentAt->time(), QTime(10, 20, 30, 123));
    EXPECT_EQ(dated.sentAt->offsetFromUtc(), 3 * 3600 + 1800);
}

TEST(LetterRecords, LabelPrecedence)
{
    // A label with visible text wins and keeps its spaces, while a blank one passes the choice to
    // my_label. There an empty string ends the search, so the nested label is not used, but null
    // lets it go on to my_recipient. A my_recipient that is not an object counts as having no
    // label.
    const struct
    {
        const char *item;
        const char *label;
    } cases[] = {
        {R"({"label": "  ", "my_label": "مالی"})", "مالی"},
        {R"({"label": " فوری", "my_label": "مالی"})", " فوری"},
        {R"({"my_label": "", "my_recipient": {"label": "اداری"}})", ""},
        {R"({"my_label": null, "my_recipient": {"label": "اداری"}})", "اداری"},
        {R"({"my_recipient": "اداری"})", ""},
        {R"({})", ""},
    };
    for (const auto &c : cases) {
        // Prints the row's JSON with a failure, since the line number is the same for all rows.
        SCOPED_TRACE(c.item);
        EXPECT_EQ(summary(c.item).label, QString::fromUtf8(c.label));
    }
}

TEST(LetterRecords, SummaryFallbacksForCountsPeopleAndSender)
{
    // The explicit counts come before the list's length: 5 wins over a list of one entry. A null
    // attachment_count counts as absent, so the next key is read and its text "3" becomes 3.
    EXPECT_EQ(summary(R"({"attachments": [{}, {}]})").attachmentCount, 2);
    EXPECT_EQ(summary(R"({"attachments_count": 5, "attachments": [{}]})").attachmentCount, 5);
    EXPECT_EQ(summary(R"({"attachment_count": null, "attachments_count": "3"})").attachmentCount,
              3);
    // An object where a list is expected counts as no list.
    EXPECT_EQ(summary(R"({"attachments": {}})").attachmentCount, 0);

    // An empty recipients_brief does not hide recipients. Entries that are not objects are
    // dropped, so three entries leave one person.
    const LetterSummary recipients =
        summary(R"({"recipients_brief": [], "recipients": [{"id": 7}, "x", 3]})");
    ASSERT_EQ(recipients.recipients.size(), 1);
    EXPECT_EQ(recipients.recipients[0].id, "7");
    // Once the brief list has an entry it wins, even though the other list is longer.
    EXPECT_EQ(
        summary(R"({"recipients_brief": [{"id": "a"}], "recipients": [{}, {}]})").recipients.size(),
        1);

    // An empty sender object gives no sender, yet it still ends the search, so the creator beside
    // it is not used. Only a null sender lets the lookup go on, here to author.
    EXPECT_FALSE(summary("{}").sender);
    EXPECT_FALSE(summary(R"({"sender": {}})").sender);
    EXPECT_FALSE(summary(R"({"sender": {}, "creator": {"id": "c"}})").sender);
    const LetterSummary byAuthor = summary(R"({"sender": null, "author": {"id": "au"}})");
    // Stops the test here if there is no sender, because the next line dereferences the optional.
    ASSERT_TRUE(byAuthor.sender);
    EXPECT_EQ(byAuthor.sender->id, "au");

    // Unlike sender, counterparty is not optional: when absent it equals a default person, whose
    // initial is a question mark. A null initial gives the same mark.
    const LetterSummary bare = summary("{}");
    EXPECT_EQ(bare.counterparty, LetterPerson{});
    EXPECT_EQ(bare.counterparty.initial, QStringLiteral("؟"));
    EXPECT_EQ(summary(R"({"counterparty": {"initial": null}})").counterparty.initial,
              QStringLiteral("؟"));
    EXPECT_EQ(summary(R"({"counterparty": {"initial": "ر"}})").counterparty.initial,
              QStringLiteral("ر"));

    // A null participants falls through to members, which is taken before viewers: the result is
    // one person and not two.
    EXPECT_EQ(summary(R"({"participants": null, "members": [{"id": "m"}], "viewers": [{}, {}]})")
                  .participants.size(),
              1);
}

TEST(LetterRecords, CountersNestedOrTopLevel)
{
    // The counters are read from a nested counts object if there is one, otherwise from the top
    // level. In the fourth check counts is the number 3, so outbox comes from the top level.
    EXPECT_EQ(MailCounts::fromJson(json(R"({"counts": {"inbox_unread": "4"}})")).inboxUnread, 4);
    EXPECT_EQ(MailCounts::fromJson(json(R"({"inbox_unread": 4, "paraf": 2})")).inboxUnread, 4);
    // Text must be a plain whole number: "4.0" gives 0, although "4" is accepted.
    EXPECT_EQ(MailCounts::fromJson(json(R"({"inbox_unread": "4.0"})")).inboxUnread, 0);
    EXPECT_EQ(MailCounts::fromJson(json(R"({"counts": 3, "outbox": 6})")).outbox, 6);
    EXPECT_TRUE(MailCounts::fromJson(json("{}")).isEmpty());
}

TEST(LetterRecords, ListPageWithAndWithoutPagination)
{
    // The entry 2 is not an object and is dropped. Without pagination total stays 0 even though a
    // letter was read, so total must not be taken for the size of the list.
    const LetterListResponse bare =
        LetterListResponse::fromJson(json(R"({"letters": [{"id": 1}, 2]})"));
    EXPECT_EQ(bare.letters.size(), 1);
    EXPECT_EQ(bare.page, 1);
    EXPECT_EQ(bare.total, 0);
    EXPECT_FALSE(bare.hasMore);
    const LetterListResponse paged = LetterListResponse::fromJson(
        json(R"({"letters": [], "pagination": {"page": 2, "total_count": 60, "has_next": true}})"));
    EXPECT_EQ(paged.page, 2);
    EXPECT_EQ(paged.total, 60);
    EXPECT_TRUE(paged.hasMore);
}

TEST(LetterRecords, RecordPartsAndDefaults)
{
    // One record mixes good parts with wrong types: reply_to is a list and sender is plain text.
    // Neither may spoil the fields around it.
    const LetterRecord record = LetterRecord::fromJson(json(R"({
        "id": "l1", "parent_id": 5, "can_label": true, "views_count": "2",
        "my_recipient": {"id": 31, "needs_paraf": true, "parafed_at": null},
        "recipients": [{"id": "u1", "display_name": "Reza"}, {"id": "u2", "role": "cc",
                        "parafed_at": "2026-01-02T03:04:05"}],
        "attachments": [{"id": 1, "name": "a.pdf", "size": "2048"}],
        "viewers": [{"id": "v", "viewed_at": "2026-01-02T03:04:05Z"}],
        "reply_to": [1], "sender": "nobody"})"));
    EXPECT_EQ(record.parentId, std::optional<QString>("5"));
    EXPECT_TRUE(record.canLabel);
    EXPECT_EQ(record.viewsCount, 2);
    ASSERT_TRUE(record.myRecipient);
    EXPECT_EQ(record.myRecipient->id, "31");
    // The null time sits inside a my_recipient that is otherwise read, so only this field is
    // empty.
    EXPECT_FALSE(record.myRecipient->parafedAt);
    ASSERT_EQ(record.recipients.size(), 2);
    // The first recipient names no role and becomes "to". The person's own fields lie beside role
    // in the same object, not in a nested one.
    EXPECT_EQ(record.recipients[0].role, "to");
    EXPECT_EQ(record.recipients[0].person.displayName, "Reza");
    EXPECT_EQ(record.recipients[1].role, "cc");
    // This time has no zone, unlike the viewer's, and is still accepted.
    EXPECT_TRUE(record.recipients[1].parafedAt);
    // value(0) returns a default entry when the list is empty, so a reader that loses the
    // attachment fails the check instead of indexing out of range.
    EXPECT_EQ(record.attachments.value(0).size, 2048);
    EXPECT_TRUE(record.viewers.value(0).viewedAt);
    // A part of the wrong type becomes nullopt where the field is optional, and a default person
    // where it is not, as with sender.
    EXPECT_FALSE(record.replyTo);
    EXPECT_EQ(record.sender, LetterPerson{});
    EXPECT_FALSE(LetterRecord::fromJson(json(R"({"my_recipient": "x"})")).myRecipient);
}

TEST(LetterRecords, ThreadDropsRepeatsKeepsLastDataAndSortsByTime)
{
    // The letter itself belongs to the thread and also appears in the list as a copy. The entry
    // with an empty id and the one that is no object are left out.
    const LetterDetail detail = LetterDetail::fromJson(json(R"({
        "letter": {"id": "L", "subject": "root", "sent_at": "2026-01-01T09:00:00"},
        "thread": [
            {"id": "L", "subject": "copy of root"},
            {"id": "r1", "body": "first", "sent_at": "2026-01-01T11:00:00"},
            {"id": "", "body": "no id"},
            {"id": "r0", "body": "undated"},
            {"id": "r1", "body": "second", "sent_at": "2026-01-01T10:00:00"},
            "junk"
        ]})"));
    QStringList order;
    for (const LetterRecord &record : detail.thread)
        order.append(record.id);
    // r0 has no time and sorts before the dated letters, then L at 09:00 and r1 at 10:00. Either
    // time of r1 would give this order, so the body check below is what shows which copy was kept.
    EXPECT_EQ(order, (QStringList{"r0", "L", "r1"}));
    // For the root, the data under "letter" wins over the later copy in the list. Among repeated
    // list entries the last one wins, hence "second".
    EXPECT_EQ(detail.thread[1].subject, "root");
    EXPECT_EQ(detail.thread[2].body, "second");
    // Even an empty answer gives a thread of one, the letter itself with default values. Code that
    // shows a thread can count on at least one record.
    EXPECT_EQ(LetterDetail::fromJson(json("{}")).thread.size(), 1);
}

TEST(LetterRecords, LabelsMatchByName)
{
    ASSERT_EQ(mailLabels().size(), 6);
    EXPECT_EQ(mailLabelFor(QStringLiteral("پیگیری"))->id, "follow-up");
    EXPECT_EQ(mailLabelFor(QStringLiteral("پیگیری"))->color, "warning");
    // An unknown name still gives a label, with the name itself as its id and "info" as its color.
    // Only the empty name gives nullopt.
    const auto custom = mailLabelFor(QStringLiteral("other"));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->id, "other");
    EXPECT_EQ(custom->color, "info");
    EXPECT_FALSE(mailLabelFor(QString()));
}

TEST(MailboxQueryTest, ParametersKeepTheirOrderAndTrimTheSearch)
{
    const MailboxQuery initial;
    // The default folder is unread, yet the query sends it as "inbox", so the model's name and the
    // wire's differ.
    EXPECT_EQ(initial.folder, LetterFolderModel::unread);
    EXPECT_EQ(mailQueryText(initial.toQueryParameters(1)),
              R"({"folder":"inbox","page":1,"page_size":25})");
    // Passing nullopt keeps the outbox folder, but the old label "x" is not carried over to the
    // new search. Trimming removes the outer spaces only; the one inside the text stays.
    const MailboxQuery searched =
        MailboxQuery{LetterFolderModel::outbox, {}, QStringLiteral("x")}.copyWith(
            std::nullopt, QStringLiteral("  قرار داد "));
    EXPECT_EQ(searched.label, "");
    EXPECT_EQ(mailQueryText(searched.toQueryParameters(3)),
              QStringLiteral(R"({"folder":"outbox","page":3,"page_size":25,"q":"قرار داد"})"));
    // Four parameters are folder, page, page_size and q. A search of blanks adds no q, which
    // leaves three.
    EXPECT_EQ(searched.toQueryParameters(1).size(), 4);
    EXPECT_EQ(initial.copyWith(std::nullopt, QStringLiteral("   ")).toQueryParameters(1).size(), 3);
    // The label is trimmed when the parameters are built. It comes after page_size, which is not
    // alphabetical, so this row would fail if the text were made from an object with sorted keys.
    const MailboxQuery labelled{LetterFolderModel::paraf, QString(), QStringLiteral(" مالی ")};
    EXPECT_EQ(mailQueryText(labelled.toQueryParameters(1)),
              QStringLiteral(R"({"folder":"paraf","page":1,"page_size":25,"label":"مالی"})"));
    EXPECT_EQ(mailQueryText({}), "{}");
}

// The least that passes validation in the default mode: a subject and one recipient. The body
// stays empty, which that mode allows, as the first row of the table below shows.
LetterSendRequest create()
{
    LetterSendRequest request;
    request.subject = QStringLiteral("Subject");
    request.recipientIds = {QStringLiteral("a")};
    return request;
}

TEST(LetterSendRequestTest, ValidationOrderAndTexts)
{
    using Mode = LetterComposeModeModel;
    // Every row gets its own copy, so no change leaks into the next one. Passing through
    // std::function gives the rows' auto parameter its type.
    const auto with = [](std::function<void(LetterSendRequest &)> change) {
        LetterSendRequest request = create();
        change(request);
        return request;
    };
    // The limit is 100 * 1024 * 1024 = 104857600 bytes, and this file is one byte over it. It has
    // a path and the next one has bytes, so each has a source to read from.
    const LetterDraftAttachment tooLarge{QStringLiteral("big"), 104857601, QStringLiteral("/p"),
                                         std::nullopt};
    const LetterDraftAttachment limit{QStringLiteral("ok"), 104857600, std::nullopt,
                                      QByteArray("x")};
    // Neither a path nor bytes: there is nothing to read the file from, whatever its size says.
    const LetterDraftAttachment missing{QStringLiteral("gone"), 1, std::nullopt, std::nullopt};
    const struct
    {
        const char *name;
        LetterSendRequest request;
        // Handed to validate() as an argument. The rows leave request.body empty even where this
        // is true.
        bool hasBody;
        const char *expected; // nullptr: may be sent
    } cases[] = {
        {"create", create(), false, nullptr},
        {"reply without parent", with([](auto &r) { r.mode = Mode::reply; }), true,
         "mail.invalid_parent"},
        {"forward with empty parent, no subject", with([](auto &r) {
             // An empty parent id is as bad as none. The subject is empty too, but the parent is
             // checked first.
             r.mode = Mode::forward;
             r.parentId = QString();
             r.subject.clear();
         }),
         true, "mail.invalid_parent"},
        {"blank subject", with([](auto &r) { r.subject = QStringLiteral("   "); }), true,
         "mail.subject_required"},
        {"500 characters", with([](auto &r) { r.subject = QString(500, QLatin1Char('s')); }), false,
         nullptr},
        {"501 characters", with([](auto &r) { r.subject = QString(501, QLatin1Char('s')); }), false,
         "mail.subject_long"},
        {"501 before recipients", with([](auto &r) {
             // Two faults at once: the subject's length is reported before the missing recipients.
             r.subject = QString(501, QLatin1Char('s'));
             r.recipientIds.clear();
         }),
         false, "mail.subject_long"},
        {"no recipients", with([](auto &r) { r.recipientIds.clear(); }), true,
         "mail.recipient_required"},
        {"forward without recipients", with([](auto &r) {
             r.mode = Mode::forward;
             r.parentId = QStringLiteral("p");
             r.recipientIds.clear();
         }),
         true, "mail.recipient_required"},
        {"forward with an empty body", with([](auto &r) {
             // A forward needs a parent and recipients but no text of its own.
             r.mode = Mode::forward;
             r.parentId = QStringLiteral("p");
         }),
         false, nullptr},
        {"reply without body or files", with([](auto &r) {
             // A reply needs no recipients, so the error is about its missing content and not
             // about them.
             r.mode = Mode::reply;
             r.parentId = QStringLiteral("p");
             r.recipientIds.clear();
         }),
         false, "mail.reply_required"},
        {"reply with a file only", with([&limit](auto &r) {
             // A file can stand in for the text of a reply.
             r.mode = Mode::reply;
             r.parentId = QStringLiteral("p");
             r.attachments = {limit};
         }),
         false, nullptr},
        {"file of exactly the limit", with([&limit](auto &r) { r.attachments = {limit}; }), true,
         nullptr},
        {"too large wins over unavailable", with([&](auto &r) {
             // The unavailable file comes first in the list, yet the size is reported, so the kind
             // of fault decides and not the position.
             r.attachments = {missing, tooLarge};
         }),
         true, "mail.file_too_large"},
        {"unavailable", with([&](auto &r) {
             r.attachments = {limit, missing};
         }),
         true, "mail.file_unavailable"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> result = c.request.validate(c.hasBody);
        // The branch is needed because fromLatin1(nullptr) gives an empty QString, and an optional
        // holding that is not equal to nullopt.
        if (c.expected)
            EXPECT_EQ(result, std::optional<QString>(QString::fromLatin1(c.expected)));
        else
            EXPECT_EQ(result, std::nullopt);
    }
}

// Works on the field list because a QJsonObject sorts its keys, which would hide the order under
// test.
QStringList keysOf(const MailQueryParameters &fields)
{
    QStringList keys;
    for (const auto &field : fields)
        keys.append(field.first);
    return keys;
}

TEST(LetterSendRequestTest, BodyKeysPerModeWithoutRepeatedIds)
{
    LetterSendRequest request = create();
    request.subject = QStringLiteral("  Hello ");
    request.number = QStringLiteral(" ");
    request.body = QStringLiteral(" <p>x</p> ");
    request.label = QStringLiteral(" مالی ");
    request.recipientIds = {"a", "b", "a"};
    request.mentionedUserIds = {"m", "m"};
    request.needsParaf = true;
    // The blank number keeps its key and is sent as an empty string. Nothing is left out in this
    // mode for being blank.
    EXPECT_EQ(keysOf(request.toJsonFields()),
              (QStringList{"subject", "number", "body", "recipient_ids", "needs_paraf", "label",
                           "mentioned_user_ids"}));
    const QJsonObject body = request.toJson();
    EXPECT_EQ(body["subject"], "Hello");
    EXPECT_EQ(body["number"], "");
    // The body is sent exactly as written, while the subject, number and label are trimmed.
    EXPECT_EQ(body["body"], " <p>x</p> ");
    EXPECT_EQ(body["label"], QStringLiteral("مالی"));
    // Repeats are removed and the first occurrence keeps its place: a, b, a becomes a, b.
    EXPECT_EQ(body["recipient_ids"], (QJsonArray{"a", "b"}));
    EXPECT_EQ(body["mentioned_user_ids"], (QJsonArray{"m"}));
    EXPECT_EQ(body["needs_paraf"], true);

    // Only the mode changes. The subject, recipients and label are still set but are not sent with
    // a reply.
    request.mode = LetterComposeModeModel::reply;
    EXPECT_EQ(keysOf(request.toJsonFields()), (QStringList{"body", "mentioned_user_ids"}));
    request.mode = LetterComposeModeModel::forward;
    // A forward sends its text as "note" instead of "body", and leaves out the subject and number.
    EXPECT_EQ(keysOf(request.toJsonFields()),
              (QStringList{"note", "recipient_ids", "needs_paraf", "label", "mentioned_user_ids"}));
}

} // namespace
