import QtQml

// Messages of a room with every kind of row, as the wire writes them: a system line, texts of
// two people, a reply, pictures, a file, a voice note, task cards, an AI card, a forwarded
// message and the user's own failed message, over two days.
QtObject {
    id: sample

    readonly property string me: "me"

    function person(id, name) {
        return {
            "id": id,
            "display_name": name
        };
    }

    function at(day, hour, minute) {
        return new Date(2025, 4, day, hour, minute).toISOString();
    }

    function picture(id) {
        return {
            "id": id,
            "kind": "image",
            "mime_type": "image/png",
            "file_name": id + ".png",
            "thumbnail_url": "/media/attachments/" + id + ".png?thumb=1"
        };
    }

    function messages(persian) {
        const sara = person("u2", persian ? "سارا" : "Sara");
        const omid = person("u3", persian ? "امید" : "Omid");
        const mine = person("me", persian ? "من" : "Me");
        const t = (fa, en) => persian ? fa : en;
        return [{
                "id": "sys1",
                "message_type": "system",
                "body": t("سارا به گروه پیوست", "Sara joined the group"),
                "created_at": at(3, 9, 0)
            }, {
                "id": "m1",
                "sender": sara,
                "body": t("سلام! تخته‌ی جدید را دیدی؟", "Hi! Did you see the new board?"),
                "created_at": at(3, 9, 5)
            }, {
                "id": "m2",
                "sender": sara,
                "body": t("ستون‌ها را مرتب کردم.", "I sorted the columns."),
                "created_at": at(3, 9, 6)
            }, {
                "id": "m3",
                "sender": mine,
                "status": "delivered",
                "body": t("عالی شد، ممنون", "Looks great, thanks"),
                "reply_to_id": "m1",
                "created_at": at(3, 9, 8)
            }, {
                "id": "m4",
                "sender": omid,
                "body": t("عکس‌های جلسه", "Photos from the meeting"),
                "attachments": [picture("photo_a"), picture("photo_b"), picture("photo_c")],
                "created_at": at(3, 10, 0)
            }, {
                "id": "m5",
                "sender": mine,
                "status": "sent",
                "body": "",
                "attachments": [{
                        "id": "doc1",
                        "kind": "file",
                        "mime_type": "application/pdf",
                        "file_name": "report.pdf",
                        "file_size": 48213
                    }],
                "created_at": at(3, 10, 2)
            }, {
                "id": "m6",
                "sender": sara,
                "body": "",
                "attachments": [{
                        "id": "voice1",
                        "kind": "audio",
                        "is_voice": true,
                        "mime_type": "audio/mp4",
                        "file_name": "voice.m4a",
                        "file_size": 2048,
                        "duration_ms": 7000
                    }],
                "created_at": at(4, 8, 30)
            }, {
                "id": "m7",
                "sender": sara,
                "body": t("طراحی صفحه‌ی ورود", "Design the sign-in page"),
                "metadata": {
                    "task_title": t("طراحی صفحه‌ی ورود", "Design the sign-in page"),
                    "status_text": t("وظیفه ساخته شد", "Task created"),
                    "badge_text": t("فوری", "Urgent")
                },
                "created_at": at(4, 8, 40)
            }, {
                "id": "m8",
                "sender": mine,
                "status": "delivered",
                "body": t("بازبینی کد", "Review the code"),
                "metadata": {
                    "task_title": t("بازبینی کد", "Review the code")
                },
                "created_at": at(4, 8, 45)
            }, {
                "id": "m9",
                "sender": mine,
                "body": t("خلاصه‌ی جلسه را در سه بند نوشتم.", "I summed up the meeting in three points."),
                "metadata": {
                    "ai_conversation_id": "c1",
                    "ai_title": t("خلاصه‌ی جلسه", "Meeting summary")
                },
                "created_at": at(4, 9, 0)
            }, {
                "id": "m10",
                "sender": omid,
                "forward_of_id": "x1",
                "forward_from_user_name": persian ? "نگار" : "Negar",
                "body": t("جلسه‌ی بعد ساعت ۱۰ است.", "The next meeting is at 10."),
                "created_at": at(4, 9, 10)
            }, {
                "id": "temp-failed",
                "status": "failed",
                "body": t("این پیام فرستاده نشد", "This one did not go out"),
                "metadata": {
                    "local_outgoing": true
                },
                "created_at": at(4, 9, 12)
            }];
    }
}
