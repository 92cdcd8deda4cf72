#include "ai_cache_service.h"

#include "core/app/liveness.h"
#include "core/storage/json_file.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/off_thread.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <utility>

namespace vesk {

namespace {

// The records of a JSON array file; none for a missing file, another shape or a record that
// does not read.
template <typename Record>
std::optional<QList<Record>> readArray(LocalCacheService &cache, const QString &fileName)
{
    const std::optional<QJsonDocument> document = cache.readCacheDocument(fileName);
    if (!document || !document->isArray())
        return std::nullopt;
    QList<Record> records;
    try {
        for (const QJsonValue &item : document->array()) {
            if (!item.isObject())
                return std::nullopt;
            records.append(Record::fromJson(item.toObject()));
        }
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return records;
}

template <typename Record>
void writeArray(LocalCacheService &cache, const QString &fileName, const QList<Record> &records)
{
    QJsonArray array;
    for (const Record &record : records)
        array.append(record.toJson());
    cache.writeCacheDocument(fileName, QJsonDocument(array));
}

// Workspace and scope apart, so that "a_b" + "c" and "a" + "b_c" stay two lists.
QString listKey(const QString &workspaceId, const QString &scope)
{
    return workspaceId.trimmed() + QChar(0x1F) + scope.trimmed();
}

} // namespace

AiCacheService::AiCacheService(LocalCacheService &cache, QObject *parent)
    : QObject(parent), cache_(cache), writeTimer_(new QTimer(this))
{
    connect(&cache_, &LocalCacheService::cleared, this, &AiCacheService::clear);
    // A clean-up leaves the user's conversations waiting for their write to be written.
    connect(&cache_, &LocalCacheService::trimmed, this, [this] {
        flushConversations();
        clear();
    });
    writeTimer_->setSingleShot(true);
    writeTimer_->setInterval(kWriteDelay);
    connect(writeTimer_, &QTimer::timeout, this, &AiCacheService::flushConversations);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AiCacheService::flushConversations);
}

AiCacheService::~AiCacheService()
{
    flushConversations();
}

QString AiCacheService::conversationFileName(const QString &id)
{
    return QStringLiteral("conversation_") + LocalCacheService::encodeFileComponent(id.trimmed()) +
           QStringLiteral(".json");
}

QString AiCacheService::conversationsFileName(const QString &workspaceId, const QString &scope)
{
    return QStringLiteral("conversations_") +
           LocalCacheService::encodeFileComponent(workspaceId.trimmed()) + QLatin1Char('_') +
           LocalCacheService::encodeFileComponent(scope.trimmed()) + QStringLiteral(".json");
}

QString AiCacheService::modelsFileName(const QString &key)
{
    return QStringLiteral("models_") + LocalCacheService::encodeFileComponent(key) +
           QStringLiteral(".json");
}

void AiCacheService::cacheConversation(const AiConversation &conversation)
{
    const QString id = conversation.id.trimmed();
    if (id.isEmpty())
        return;
    conversations_.insert(id, conversation);
    unwritten_.insert(id);
    // Each change puts the write off again: a streaming conversation is written once it rests.
    writeTimer_->start();
}

void AiCacheService::writeConversation(const QString &id)
{
    const auto held = conversations_.constFind(id);
    if (held == conversations_.cend())
        return;
    cache_.writeCacheDocument(conversationFileName(id), QJsonDocument(held->toJson()));
}

void AiCacheService::flushConversations()
{
    writeTimer_->stop();
    const QSet<QString> ids = std::exchange(unwritten_, {});
    for (const QString &id : ids)
        writeConversation(id);
}

QCoro::Task<QHash<QString, QString>> AiCacheService::newestTexts(QStringList ids)
{
    QHash<QString, QString> texts;
    // The files' paths are found here (which renews their age and drops an expired one); only
    // the reading and parsing leave the GUI thread.
    QHash<QString, QString> paths;
    for (const QString &raw : ids) {
        const QString id = raw.trimmed();
        if (id.isEmpty() || texts.contains(id) || paths.contains(id))
            continue;
        if (const auto held = conversations_.constFind(id); held != conversations_.cend()) {
            for (qsizetype i = held->messages.size() - 1; i >= 0; --i) {
                if (!held->messages.at(i).content.trimmed().isEmpty()) {
                    texts.insert(id, held->messages.at(i).content);
                    break;
                }
            }
            continue;
        }
        if (const auto path = cache_.cacheFile(conversationFileName(id));
            path && QFile::exists(*path))
            paths.insert(id, *path);
    }
    if (paths.isEmpty())
        co_return texts;
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<QHash<QString, QString>> reading = runOffThread([paths] {
        QHash<QString, QString> found;
        for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
            QFile file(it.value());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            const QJsonArray messages =
                document.object().value(QLatin1String("messages")).toArray();
            for (qsizetype i = messages.size() - 1; i >= 0; --i) {
                const QJsonValue content =
                    messages.at(i).toObject().value(QLatin1String("content"));
                if (content.isString() && !content.toString().trimmed().isEmpty()) {
                    found.insert(it.key(), content.toString());
                    break;
                }
            }
        }
        return found;
    });
    const QHash<QString, QString> read = co_await std::move(reading);
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        texts.insert(it.key(), it.value());
    co_return texts;
}

QCoro::Task<std::optional<AiConversation>> AiCacheService::loadCachedConversation(QString rawId)
{
    const QString id = rawId.trimmed();
    if (id.isEmpty())
        co_return std::nullopt;
    if (const auto held = conversations_.constFind(id); held != conversations_.cend())
        co_return *held;
    // The path (which renews the file's age and drops an expired one) and a write of it still on
    // its way are found here; the bytes are made or read, and parsed, on the file pool.
    const std::optional<QString> path = cache_.cacheFile(conversationFileName(id));
    if (!path)
        co_return std::nullopt;
    std::optional<CacheWriter::Produce> pending = cache_.writer().pendingProduce(*path);
    if (!pending && !QFile::exists(*path))
        co_return std::nullopt;
    QPointer<AiCacheService> self(this);
    const quint64 started = drops_;
    ++readsOut_[id].count;
    // Named first: GCC 12 mishandles temporaries that live across a co_await.
    QCoro::Task<std::optional<AiConversation>> reading = runOffThread(
        [file = *path, pending = std::move(pending)]() -> std::optional<AiConversation> {
            try {
                const std::optional<QByteArray> bytes =
                    pending ? std::optional<QByteArray>((*pending)()) : JsonFile::readBytes(file);
                if (!bytes)
                    return std::nullopt;
                // An empty file is a parse error as well: nothing cached.
                QJsonParseError error;
                const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
                if (error.error != QJsonParseError::NoError || !document.isObject())
                    return std::nullopt;
                return AiConversation::fromJson(document.object());
            } catch (...) {
                // Whatever the file held, the read ends here, so that its count above is given
                // back.
                return std::nullopt;
            }
        });
    const std::optional<AiConversation> read = co_await std::move(reading);
    if (!self)
        throw ObjectGone();
    bool dropped = false;
    if (const auto out = readsOut_.find(id); out != readsOut_.end()) {
        dropped = out->droppedAt > started;
        if (--out->count <= 0)
            readsOut_.erase(out);
    }
    // What was cached meanwhile is newer than the file.
    if (const auto held = conversations_.constFind(id); held != conversations_.cend())
        co_return *held;
    if (dropped || !read)
        co_return std::nullopt;
    conversations_.insert(id, *read);
    co_return read;
}

void AiCacheService::removeConversation(const QString &rawId)
{
    const QString id = rawId.trimmed();
    if (id.isEmpty())
        return;
    const QList<HistoryList> lists = lists_.values();
    for (HistoryList list : lists) {
        if (list.rows.removeIf(
                [&id](const AiConversationSearchHit &row) { return row.id == id; }) == 0)
            continue;
        cacheConversations(list.workspaceId, list.scope, list.rows);
    }
    conversations_.remove(id);
    unwritten_.remove(id);
    if (const auto out = readsOut_.find(id); out != readsOut_.end())
        out->droppedAt = ++drops_;
    // A write of it still waiting would bring the file back after the removal.
    if (const auto path = cache_.cacheFile(conversationFileName(id))) {
        cache_.writer().discardPendingUnder(*path);
        if (QFile::exists(*path))
            QFile::remove(*path);
    }
}

void AiCacheService::cacheConversations(const QString &workspaceId, const QString &scope,
                                        const QList<AiConversationSearchHit> &rows)
{
    lists_.insert(listKey(workspaceId, scope), {workspaceId.trimmed(), scope.trimmed(), rows});
    writeArray(cache_, conversationsFileName(workspaceId, scope), rows);
}

std::optional<QList<AiConversationSearchHit>>
AiCacheService::getCachedConversations(const QString &workspaceId, const QString &scope)
{
    const QString key = listKey(workspaceId, scope);
    if (const auto held = lists_.constFind(key); held != lists_.cend() && !held->rows.isEmpty())
        return held->rows;
    auto rows =
        readArray<AiConversationSearchHit>(cache_, conversationsFileName(workspaceId, scope));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    lists_.insert(key, {workspaceId.trimmed(), scope.trimmed(), *rows});
    return rows;
}

void AiCacheService::saveModels(const QString &key, const QList<AiModel> &models)
{
    models_.insert(key, models);
    writeArray(cache_, modelsFileName(key), models);
}

std::optional<QList<AiModel>> AiCacheService::getCachedModels(const QString &key)
{
    if (const QList<AiModel> models = models_.value(key); !models.isEmpty())
        return models;
    auto models = readArray<AiModel>(cache_, modelsFileName(key));
    if (!models || models->isEmpty())
        return std::nullopt;
    models_.insert(key, *models);
    return models;
}

void AiCacheService::clear()
{
    // What was cached and not yet written belongs to the files that were just given up.
    writeTimer_->stop();
    unwritten_.clear();
    conversations_.clear();
    // A file being read belongs to the cache given up as well.
    if (!readsOut_.isEmpty()) {
        const quint64 now = ++drops_;
        for (ReadsOut &out : readsOut_)
            out.droppedAt = now;
    }
    lists_.clear();
    models_.clear();
}

} // namespace vesk
