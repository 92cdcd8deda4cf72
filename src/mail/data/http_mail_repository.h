#pragma once

#include "mail_repository.h"

#include "core/app/liveness.h"
#include "core/network/api_request.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace vesk {

class ApiClient;
class LocalCacheService;
class TranslationService;

// The body of a mail request: none, a JSON object, or the fields of a multipart form.
using MailRequestData = std::variant<std::monostate, QJsonObject, QList<MultipartField>>;

// MailRepository over the shared client. Every call goes through one request core that adds
// the workspace header, keeps the GET answers of each user and workspace in a response store
// of the local cache ("letters_<user>_<workspace>"), answers from it when asked to or when the
// network gives no answer, and empties it after any successful write.
//
// The store is an index of the keys it holds, with each answer in a resource of its own
// ("letters_<user>_<workspace>_<hash of the key>"): a GET writes its own answer (and the small
// index when the key is new), never the whole store, so paging through a large mailbox writes
// what it fetched and no more. Emptying the store empties the index; answers it no longer
// names are never read.
//
// Without a known user id nothing is read from or written to a store: the answers of one
// account must never be served to another.
class HttpMailRepository : public MailRepository
{
public:
    // userId: the signed-in user's id as the session store keeps it; none when unknown.
    HttpMailRepository(ApiClient &client, LocalCacheService &cache,
                       const TranslationService &translations,
                       std::function<std::optional<QString>()> userId);

    // The unread folder never walks more inbox pages than this, so that a server that always
    // announces a next page cannot keep it going.
    static constexpr int kMaxUnreadPages = 200;

    bool preferCache() const override { return preferCache_; }
    void setPreferCache(bool prefer) override { preferCache_ = prefer; }
    int writeGeneration() const { return writeGeneration_; }

    // "letters_<userId>_<workspaceId>", or none without a user id.
    std::optional<QString> storeName(const QString &workspaceId) const;
    // The keys the store of the workspace holds.
    QStringList storedKeys(const QString &workspaceId);
    // The path, ":" and the compact JSON of the query in its order ("{}" for none).
    static QString entryKey(const QString &path, const MailQueryParameters &query);

    // The request core: `path` is below "businesses/<workspace>/letters/" with its identifiers
    // already encoded.
    QCoro::Task<QJsonObject> request(QString workspaceId, QString path, QByteArray method = "GET",
                                     MailQueryParameters query = {}, MailRequestData data = {},
                                     bool forceRefresh = false,
                                     std::shared_ptr<CancelToken> cancelToken = {},
                                     MailSendProgress onProgress = {});

    std::optional<QJsonObject> peekCache(const QString &workspaceId, const QString &path,
                                         const MailQueryParameters &query = {}) override;
    QCoro::Task<std::optional<QJsonObject>> loadCache(QString workspaceId, QString path,
                                                      MailQueryParameters query = {}) override;
    QCoro::Task<LetterListResponse> fetchFolderLetters(QString workspaceId, MailboxQuery query,
                                                       int page = 1) override;
    QCoro::Task<MailCounts> fetchCounts(QString workspaceId) override;
    QCoro::Task<LetterDetail> getLetter(QString workspaceId, QString letterId) override;
    std::optional<LetterDetail> cachedLetterDetail(const QString &workspaceId,
                                                   const QString &letterId) override;
    quint64 cachedLetterRevision(const QString &workspaceId, const QString &letterId) override;
    // Reads the entries in batches of at most this many reads at once, and ends after the first
    // batch that brought a detail (a later call reads the letters after it); a letter whose
    // entry another call is reading shares that read.
    static constexpr int kMaxStoredDetailReads = 100;
    QCoro::Task<bool> loadStoredLetterDetails(QString workspaceId, QStringList letterIds) override;
    QCoro::Task<QString> send(QString workspaceId, LetterSendRequest request,
                              std::shared_ptr<CancelToken> cancelToken = {},
                              MailSendProgress onProgress = {}) override;
    QCoro::Task<> recipientAction(QString workspaceId, QString recipientId, QString action,
                                  QString note = {}) override;
    QCoro::Task<> setLabel(QString workspaceId, QString letterId, QString label) override;
    QCoro::Task<QList<LetterPerson>> fetchMembers(QString workspaceId, bool fresh = false) override;
    QCoro::Task<QString> aiAssist(QString workspaceId, QString instruction, QString mode,
                                  QString subject, QString currentText) override;

private:
    static QString entryName(const QString &store, const QString &key);
    // What memory holds of the store for the key; never the disk.
    std::optional<QJsonObject> storedAnswer(const std::optional<QString> &store,
                                            const QString &key) const;
    // The same read for the request core: the index and the entry are read and parsed off the
    // GUI thread the first time they are asked for (after a restart, a page of letters).
    QCoro::Task<std::optional<QJsonObject>> storedAnswerAsync(std::optional<QString> store,
                                                              QString key);
    // The answer an entry holds for the key; none when it holds another key's or no object.
    static std::optional<QJsonObject> answerOf(const QJsonObject &entry, const QString &key);
    // `index` is the store's index as it is now.
    void storeAnswer(const QString &store, const QString &key, const QJsonObject &answer,
                     const QJsonObject &index);
    static QString detailKey(const QString &letterId);

    // The inbox walked for the unread folder on its first page, for the pages after it: a
    // reload walks once, not once a page.
    struct UnreadWalk
    {
        QString workspaceId;
        QString query;
        int writeGeneration = -1;
        QList<LetterSummary> unread;
    };
    // Letter details read from the store, parsed once until their entry changes. The stored
    // answer is kept beside them: while the store holds that very object (the cache shares it),
    // comparing costs nothing.
    struct ParsedDetail
    {
        quint64 revision = 0;
        std::optional<QJsonObject> answer;
        std::optional<LetterDetail> detail;
    };
    const ParsedDetail &parsedDetail(const QString &workspaceId, const QString &letterId);

    ApiClient &client_;
    LocalCacheService &cache_;
    const TranslationService &translations_;
    std::function<std::optional<QString>()> userId_;
    bool preferCache_ = true;
    int writeGeneration_ = 0;
    // Counts the stored details seen to change: a detail's revision.
    quint64 changes_ = 0;
    QHash<QString, ParsedDetail> details_;
    // Resources (a store's index, a detail's entry) that a read found missing or broken, so
    // that showing the rows again does not look for them again; forgotten when the cache's
    // memory is emptied, since a read cut short by that finds nothing either.
    QSet<QString> absent_;
    quint64 absentGeneration_ = 0;
    bool knownAbsent(const QString &name);
    // Records a resource a read begun at `readGeneration` found missing or broken.
    void markAbsent(const QString &name, quint64 readGeneration);
    std::optional<UnreadWalk> unreadWalk_;
    // What memory holds of the letters (the parsed details, the unread walk, the absent
    // resources) goes when the cache's memory is emptied, at a sign-out or a change of user:
    // none of it is kept or served for the next user. The connection lives as long as this.
    void forgetMemory();
    QObject cacheListener_;
    // Last: a request resuming after the repository went finds it gone before anything else.
    Liveness liveness_;
};

} // namespace vesk
