#pragma once

#include <QString>

namespace vesk::dev {

class DevServer;

// Content an attacker (or just an unlucky sender) could put in front of every user, added to
// the demo account's data on request, so that the client can be tried against it: a letter
// nesting 50,000 <div>s, a room of 50 messages and one of 1 MB, AI answers nesting 10,000 list
// markers and quotes and one of a 5 MB code block, a message, a task, an AI conversation and a
// letter with bidi overrides, and files with hostile names, one of them far larger than announced.
//
// vesk-devserver --hostile, or VESK_DEVSERVER_HOSTILE=1 in the environment of the program or
// of a test that starts a DevServer.
namespace HostileContent {

// The letter in the demo user's inbox (the newest) whose body nests 50,000 <div>s around
// kDeepLetterText.
inline constexpr auto kDeepLetterId = "666";
inline constexpr int kDeepLetterDepth = 50000;
inline constexpr auto kDeepLetterSubject = "Deeply nested letter";
inline constexpr auto kDeepLetterText = "The text at the bottom of the nesting.";

// A group room of the demo workspace: kNormalMessages ordinary messages, then one of 1 MB
// that starts with kLongMessageStart and ends with kLongMessageEnd.
inline constexpr auto kLongRoomId = "c4a70000-0000-4000-8000-0000000000e1";
inline constexpr auto kLongRoomName = "Long message room";
inline constexpr int kNormalMessages = 50;
inline constexpr qsizetype kLongMessageBytes = 1024 * 1024;
inline constexpr auto kLongMessageStart = "The start of a very long message.";
inline constexpr auto kLongMessageEnd = "The end of a very long message.";

// A group room with one file message per hostile name and, last, a message whose text carries a
// right-to-left override before "gpj.exe" (shown as "exe.jpg" when the override is applied).
inline constexpr auto kNamesRoomId = "c4a70000-0000-4000-8000-0000000000e2";
inline constexpr auto kNamesRoomName = "Hostile names room";
inline constexpr auto kBidiMessageId = "hostile-bidi";
// The file names, and the one file whose record announces 10 bytes while 3 MB are served.
inline constexpr auto kTraversalName = "../../.bashrc";
inline constexpr auto kLeadingDotsName = "...hidden-notes.txt";
inline constexpr auto kBidiFileName = "invoice\u202Efdp.exe";
inline constexpr qsizetype kLongNameCharacters = 300;
inline constexpr auto kOversizedName = "announced-small.txt";
inline constexpr qsizetype kOversizedAnnounced = 10;
inline constexpr qsizetype kOversizedServed = 3 * 1024 * 1024;
// Every file of the room serves this many bytes, except the oversized one.
inline constexpr qsizetype kFileBytes = 64;

// A task, an AI conversation and a letter whose texts carry the right-to-left override before
// "gpj.exe" and an isolate that is never closed (bidiTitle()): the task (assigned to the demo
// user) titled and described so; the conversation (the newest of the history) titled so, with
// an answer that has it in a paragraph, a heading and a list item; the letter (the newest but
// the deep one of the inbox) with it in the subject and in the body's first paragraph.
inline constexpr auto kBidiTaskId = "7a5c0000-0000-4000-8000-0000000000b1";
inline constexpr auto kBidiConversationId = "39";
inline constexpr auto kBidiLetterId = "667";

// Prompts whose answers are hostile: 10,000 nested list markers and a 10,000-deep quote around
// the kNested… texts, and a 5 MB fenced code block followed by kHugeCodeAfter.
inline constexpr auto kNestedPrompt = "stand-in:hostile-nesting";
inline constexpr int kNestingDepth = 10000;
inline constexpr auto kNestedBefore = "Before the nesting.";
inline constexpr auto kNestedListText = "The deepest list item.";
inline constexpr auto kNestedQuoteText = "The deepest quote.";
inline constexpr auto kNestedAfter = "After the nesting.";
inline constexpr auto kHugeCodePrompt = "stand-in:hostile-code";
inline constexpr qsizetype kHugeCodeBytes = 5 * 1024 * 1024;
inline constexpr auto kHugeCodeAfter = "After the code block.";

// The texts the stand-in builds from the constants above.
QString deepLetterBody();
QString longMessageBody();
QString bidiMessageBody();
QString bidiTitle();
QString longFileName();
QString nestedAnswer();
QString hugeCodeAnswer();

// Whether the environment asks for the hostile set (VESK_DEVSERVER_HOSTILE=1).
bool requested();
// Adds the set to the server's stores.
void add(DevServer &server);

} // namespace HostileContent

} // namespace vesk::dev
