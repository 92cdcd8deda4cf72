// Thousands of mutated documents through every reader of the workspace, wallet, plan and
// project-file records: a reader may refuse a document with JsonTypeError (the caller's
// fallback handles that), but nothing else may escape it and nothing may crash.

#include "projects/project_file.h"
#include "workspaces/data/billing_plan.h"
#include "workspaces/data/ledgora_connection.h"
#include "workspaces/data/user_lookup_result.h"
#include "workspaces/data/wallet_balance.h"
#include "workspaces/data/wallet_charge.h"
#include "workspaces/data/wallet_transaction.h"
#include "workspaces/data/workspace_invitation.h"
#include "workspaces/data/workspace_member.h"
#include "workspaces/data/workspace_model.h"
#include "workspaces/data/workspace_plan_info.h"

#include "core/records/json_fields.h"
#include "support/json_mutator.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;

namespace {

// One realistic answer per reader, the starting points of the mutations.
const char *const kSeeds[] = {
    R"({"id": "w1", "name": "تیم", "plan": "pro", "member_count": 3, "role": "owner",
        "is_default": true, "permissions": {"can_chat": true, "can_manage": false},
        "created_at": "2024-01-01T00:00:00Z", "avatar_url": "/media/a.png"})",
    R"({"id": 4, "user": {"id": "u4", "first_name": "Ali", "last_name": "Rad", "email": "a@x.org",
        "is_owner": false}, "role": "admin", "status": "active",
        "custom_role": {"title": "Designer"}, "last_seen_at": "2024-02-02T10:00:00Z"})",
    R"({"id": "u1", "identifier": "0912", "display_name": "S", "username_handle": "s",
        "phone_hidden": false, "birth_date": "1990-01-01"})",
    R"({"business_id": "b1", "business_name": "B", "invited_by_name": "I",
        "created_at": "2024-03-03", "avatar": "/x.png"})",
    R"({"id": 1, "amount": "1500", "direction": "debit", "balance_after": 200.5,
        "created_at": "2024-01-01"})",
    R"({"charge": {"id": "c1", "status": "paid", "payment_url": "https://p", "factor_id": "f"}})",
    R"({"balance": {"balance": 20, "currency": "IRT"}, "business_id": "b"})",
    R"({"connection": {"id": 3, "is_active": true, "base_url": "https://l"}})",
    R"({"plan": {"code": "pro", "name": "Pro", "monthly_price": 299000},
        "subscription": {"status": "active", "trial_ends_at": "2030-01-01T00:00:00Z",
        "cancel_at_period_end": false}, "usage": {"storage_mb": 512, "max_users": 10,
        "token_limit": "1000"}})",
    R"({"id": "p", "code": "PRO", "monthly_price": "299000.50", "features": ["a", 1, null],
        "multi_user_enabled": true, "plan_type": "standard"})",
    R"({"id": 9, "file_name": "a.pdf", "file_url": "files/a.pdf", "file_size": 10.5,
        "processing_status": "READY", "embedding_status": "skipped",
        "uploaded_at": "2024-01-01T00:00:00Z"})",
};

// Crosses every mutated document with every reader, not only with the one its seed was written
// for, so readers also meet records of a foreign shape. With 11 seeds, 400 rounds and 13 readers
// that makes 4,400 documents and 57,200 reads unless a failure ends the run early.
TEST(RecordFuzzTest, MutatedDocumentsNeverCrashAReader)
{
    // These two are captured by reference in the readers below and so have to outlive them.
    const MemberReadTexts memberTexts{"USER", "JUST_NOW"};
    const InvitationReadTexts invitationTexts{"WORKSPACE", "USER"};
    // The results are thrown away, since only an escaping exception or a crash matters. Where a
    // reader goes on to toJson(), matchesExactly() or toWorkspace(), the parsed record is used
    // once more, so a bad value that parsing let in can still show itself there.
    const std::function<void(const QJsonObject &)> readers[] = {
        [](const QJsonObject &o) { WorkspaceModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) {
            // The same document twice gives a list whose entries share their id and their default
            // flag, whatever the mutation made of them.
            workspacesWithDefault({o, o});
        },
        [&](const QJsonObject &o) { WorkspaceMember::fromJson(o, memberTexts); },
        [&](const QJsonObject &o) {
            // The id and the address are those of the user in the second seed, so documents that
            // keep them describe this very person, and the others a stranger.
            WorkspaceMember::fromMembershipJson(o, {"u4", "a@x.org", "s"}, memberTexts);
        },
        [](const QJsonObject &o) { UserLookupResult::fromJson(o).matchesExactly("@s"); },
        [&](const QJsonObject &o) {
            // Converts the invitation as well, so that fields which were missing or replaced pass
            // through both steps.
            WorkspaceInvitation::fromJson(o, invitationTexts).toWorkspace();
        },
        [](const QJsonObject &o) { WalletTransaction::fromJson(o); },
        [](const QJsonObject &o) { WalletCharge::fromJson(o); },
        [](const QJsonObject &o) { WalletBalance::fromJson(o); },
        [](const QJsonObject &o) { LedgoraConnection::fromJson(o); },
        [](const QJsonObject &o) { WorkspacePlanInfo::fromJson(o, "BASE"); },
        [](const QJsonObject &o) { BillingPlan::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ProjectFile::fromJson(o).toJson(); },
    };

    // Keys every reader knows, with values of any kind.
    test::JsonMutator mutator(
        20240521, {"id",           "name",        "title",       "role",       "user",
                   "user_id",      "status",      "permissions", "is_default", "isDefault",
                   "can_manage",   "is_manager",  "members",     "usage",      "plan",
                   "subscription", "balance",     "charge",      "connection", "amount",
                   "features",     "custom_role", "created_at",  "file_url",   "max_storage_mb"},
        {"99999999999999999999999", "true"});
    int documents = 0;
    // Counts refused reads, not refused documents: one document turned down by three readers adds
    // three.
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        for (const char *seed : kSeeds) {
            // The seed is parsed afresh each time, so every mutation starts from the realistic
            // answer and damage does not pile up over the rounds. A seed that is not valid JSON
            // would silently become an empty object here, so check the syntax when adding one.
            const QJsonObject document = mutator.mutate(QJsonDocument::fromJson(seed).object());
            ++documents;
            for (const auto &read : readers) {
                // The try block surrounds a single read, so a refusal by one reader still lets the
                // remaining readers have the same document.
                try {
                    read(document);
                } catch (const JsonTypeError &) {
                    // This handler has to stay ahead of the general one, because handlers are
                    // tried in order and a refusal is an allowed outcome.
                    ++refused;
                } catch (const std::exception &error) {
                    // FAIL returns from the test, so the first escaping exception ends the run.
                    // The document is printed in compact form because it is generated and could
                    // not be found in the seeds; the text can be fed to the reader again to repeat
                    // the failure.
                    FAIL() << "a reader let through " << error.what() << " for "
                           << QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString();
                }
            }
        }
    }
    // Shows that the loops ran in full: 400 rounds of 11 seeds make 4,400 documents. The count
    // follows the seed table by itself when an entry is added.
    EXPECT_EQ(documents, 400 * int(std::size(kSeeds)));
    // The mutations reach the refusal paths too, not only the defaults.
    EXPECT_GT(refused, 0);
}

} // namespace
