/*
 * Keeps decoded pictures in a hash, with a list holding the order of use. Both always hold the
 * same addresses, and used_ is the sum of their costs, so each insertion or removal updates all
 * three.
 */
#include "data_image_cache.h"

#include "core/app/image_cache_limits.h"

namespace vesk {

std::optional<QByteArray> DataImageCache::get(const QString &address)
{
    const auto it = entries_.find(address);
    if (it == entries_.end())
        return std::nullopt;
    // splice moves the node without invalidating iterators, so the one stored in the entry stays
    // good.
    order_.splice(order_.begin(), order_, it->order);
    return it->bytes;
}

void DataImageCache::put(const QString &address, const QByteArray &bytes)
{
    // An address of 40 characters with 30 bytes of payload costs 110.
    const qsizetype size = cost(address, bytes);
    if (const auto it = entries_.find(address); it != entries_.end()) {
        used_ -= cost(address, it->bytes);
        order_.erase(it->order);
        entries_.erase(it);
    }
    // Checked after the old entry is gone, so an oversized replacement leaves no stale bytes; it
    // also keeps the budget passed below from going negative.
    if (size > budget_ || maxEntries_ == 0)
        return;
    // Makes room beforehand: with a budget of 100 and a size of 30, entries go until at most 70 is
    // used.
    evictTo(budget_ - size, maxEntries_ < 0 ? -1 : maxEntries_ - 1);
    order_.push_front(address);
    entries_.insert(address, Entry{bytes, order_.begin()});
    used_ += size;
}

void DataImageCache::remove(const QString &address)
{
    const auto it = entries_.find(address);
    if (it == entries_.end())
        return;
    used_ -= cost(address, it->bytes);
    order_.erase(it->order);
    entries_.erase(it);
}

void DataImageCache::clear()
{
    entries_.clear();
    order_.clear();
    used_ = 0;
}

// The arguments come in the opposite order to the constructor's, and both have the same type.
void DataImageCache::setLimits(qsizetype maxEntries, qsizetype budgetBytes)
{
    maxEntries_ = maxEntries;
    budget_ = budgetBytes;
    evictTo(budget_, maxEntries_);
}

void DataImageCache::evictTo(qsizetype bytes, qsizetype entries)
{
    while ((used_ > bytes || (entries >= 0 && order_.size() > size_t(entries))) &&
           !order_.empty()) {
        // A copy, because pop_back destroys the string in the list.
        const QString oldest = order_.back();
        order_.pop_back();
        const auto it = entries_.find(oldest);
        used_ -= cost(oldest, it->bytes);
        entries_.erase(it);
    }
}

DataImageCache &DataImageCache::shared()
{
    static DataImageCache cache(ImageCacheLimits::maxBytes, ImageCacheLimits::maxEntries);
    return cache;
}

std::optional<QByteArray> decodeDataImageUri(const std::optional<QString> &address)
{
    if (!address || !address->startsWith(QLatin1String("data:image")))
        return std::nullopt;
    DataImageCache &cache = DataImageCache::shared();
    if (auto cached = cache.get(*address))
        return cached;
    const qsizetype comma = address->indexOf(u',');
    // Without a comma the whole text is tried, and its ":" makes the strict decoding fail.
    const QString payload = comma < 0 ? *address : address->mid(comma + 1);
    const auto decoded = QByteArray::fromBase64Encoding(payload.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    // Failures are not remembered, so a bad address is decoded again at each call.
    cache.put(*address, decoded.decoded);
    return decoded.decoded;
}

} // namespace vesk
