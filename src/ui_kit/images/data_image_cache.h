#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <list>
#include <optional>

namespace vesk {

// Decoded bytes of "data:image/..." addresses, so that message bubbles, comments and printed
// letters decode each address once. Bounded by bytes (address and payload both count): the
// least recently used entries go first, and a payload larger than the whole budget is never
// kept, so that a long conversation full of inline pictures cannot grow without limit. The
// number of entries can be bounded too.
class DataImageCache
{
public:
    explicit DataImageCache(qsizetype budgetBytes, qsizetype maxEntries = -1)
        : budget_(budgetBytes), maxEntries_(maxEntries)
    {}

    // New bounds (a negative entry count means no bound on the count); what no longer fits
    // goes at once, least recently used first.
    void setLimits(qsizetype maxEntries, qsizetype budgetBytes);

    std::optional<QByteArray> get(const QString &address);
    void put(const QString &address, const QByteArray &bytes);
    void remove(const QString &address);
    void clear();

    qsizetype usedBytes() const { return used_; }
    qsizetype budgetBytes() const { return budget_; }
    qsizetype count() const { return entries_.size(); }
    qsizetype maxEntries() const { return maxEntries_; }

    // The cache of the process.
    static DataImageCache &shared();

private:
    struct Entry
    {
        QByteArray bytes;
        std::list<QString>::iterator order;
    };
    static qsizetype cost(const QString &address, const QByteArray &bytes)
    {
        return address.size() * qsizetype(sizeof(QChar)) + bytes.size();
    }
    void evictTo(qsizetype bytes, qsizetype entries);

    qsizetype budget_;
    qsizetype maxEntries_;
    qsizetype used_ = 0;
    QHash<QString, Entry> entries_;
    std::list<QString> order_; // most recently used first
};

// The bytes of a "data:image/..." address (the Base64 after the first ","), through the
// shared cache; nothing for other texts and for payloads that are not Base64.
std::optional<QByteArray> decodeDataImageUri(const std::optional<QString> &address);

} // namespace vesk
