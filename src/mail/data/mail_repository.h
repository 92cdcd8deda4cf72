#pragma once

#include "letter_detail.h"
#include "letter_list_response.h"
#include "letter_person.h"
#include "letter_send_request.h"
#include "mail_counts.h"
#include "mailbox_query.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace vesk {

class CancelToken;
struct MultipartField;

// (sent, total) bytes of an upload.
using MailSendProgress = std::function<void(qint64 sent, qint64 total)>;

// The mail API of the backend: every call fails with MailException.
class MailRepository
{
public:
    virtual ~MailRepository() = default;

    // When true, a GET that is not forced is answered from the response store when it holds
    // the entry. The notifiers set it before each load.
    virtual bool preferCache() const = 0;
    virtual void setPreferCache(bool prefer) = 0;

    // The stored response of a GET as memory holds it, without a request and without the disk;
    // none when the store has no entry, when memory does not hold it yet (after a restart,
    // until loadCache or a request read it), or when the implementation keeps no store.
    virtual std::optional<QJsonObject> peekCache(const QString &workspaceId, const QString &path,
                                                 const MailQueryParameters &query = {}) = 0;
    // The stored response of a GET without a request, read off the GUI thread when memory does
    // not hold it yet; none as for peekCache, and when a write emptied the store meanwhile.
    virtual QCoro::Task<std::optional<QJsonObject>> loadCache(QString workspaceId, QString path,
                                                              MailQueryParameters query = {}) = 0;

    virtual QCoro::Task<LetterListResponse>
    fetchFolderLetters(QString workspaceId, MailboxQuery query, int page = 1) = 0;
    virtual QCoro::Task<MailCounts> fetchCounts(QString workspaceId) = 0;
    virtual QCoro::Task<LetterDetail> getLetter(QString workspaceId, QString letterId) = 0;
    // The stored letter detail as memory holds it; never read from the disk (see
    // loadStoredLetterDetails).
    virtual std::optional<LetterDetail> cachedLetterDetail(const QString &workspaceId,
                                                           const QString &letterId) = 0;
    // Changes whenever the stored letter detail changes (written, read into memory, or the
    // store emptied), so that what a view worked out from it can be kept until then.
    virtual quint64 cachedLetterRevision(const QString &workspaceId, const QString &letterId) = 0;
    // Reads the stored details of these letters that memory does not hold yet, off the GUI
    // thread, so that cachedLetterDetail gives them afterwards. Letters the store holds no
    // detail of are skipped without a read; true when any detail came into memory.
    virtual QCoro::Task<bool> loadStoredLetterDetails(QString workspaceId,
                                                      QStringList letterIds) = 0;
    // The id of the new letter or reply. onProgress hears the bytes of the request body sent
    // so far and its size (0 while unknown).
    virtual QCoro::Task<QString> send(QString workspaceId, LetterSendRequest request,
                                      std::shared_ptr<CancelToken> cancelToken = {},
                                      MailSendProgress onProgress = {}) = 0;
    // "read", "unread", "archive", "unarchive" or "paraf" (with the note) for the current
    // user's recipient entry.
    virtual QCoro::Task<> recipientAction(QString workspaceId, QString recipientId, QString action,
                                          QString note = {}) = 0;
    virtual QCoro::Task<> setLabel(QString workspaceId, QString letterId, QString label) = 0;
    // fresh: from the network even when stored answers are preferred.
    virtual QCoro::Task<QList<LetterPerson>> fetchMembers(QString workspaceId,
                                                          bool fresh = false) = 0;
    virtual QCoro::Task<QString> aiAssist(QString workspaceId, QString instruction, QString mode,
                                          QString subject, QString currentText) = 0;
};

} // namespace vesk
