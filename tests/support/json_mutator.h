#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringList>

#include <utility>

namespace vesk::test {

// Mutates JSON records for fuzzing their readers: drops keys, swaps values for values of any
// kind (nested objects and arrays of objects are mutated in turn) and adds keys the readers
// know. A fixed seed gives the same documents on every run.
class JsonMutator
{
public:
    // `knownKeys` are the keys worth adding; `oddTexts` are strings of the kind the readers
    // must survive (bad dates, paths, numbers in text), drawn beside the mutator's own values.
    JsonMutator(quint32 seed, QStringList knownKeys, QStringList oddTexts)
        : random_(seed), knownKeys_(std::move(knownKeys)), oddTexts_(std::move(oddTexts))
    {}

    QJsonObject mutate(QJsonObject object, int depth = 0)
    {
        const int changes = 1 + random_.bounded(4);
        for (int i = 0; i < changes; ++i) {
            const QStringList keys = object.keys();
            const int choice = random_.bounded(4);
            if (choice == 0 && !keys.isEmpty()) {
                object.remove(keys.at(random_.bounded(keys.size())));
            } else if (choice == 1 && !keys.isEmpty()) {
                const QString key = keys.at(random_.bounded(keys.size()));
                object.insert(key, replacementFor(object.value(key), depth));
            } else if (!knownKeys_.isEmpty()) {
                object.insert(knownKeys_.at(random_.bounded(knownKeys_.size())), anyValue(depth));
            }
        }
        return object;
    }

private:
    QJsonValue anyValue(int depth)
    {
        const int scalars = 7 + int(oddTexts_.size());
        const int choice = int(random_.bounded(depth > 2 ? scalars : scalars + 2));
        switch (choice) {
        case 0:
            return QJsonValue::Null;
        case 1:
            return random_.bounded(2) == 1;
        case 2:
            return double(qint64(random_.generate64()));
        case 3:
            return random_.generateDouble() * 1e300 * (random_.bounded(2) ? 1 : -1);
        case 4:
            return QStringLiteral("  ");
        case 5:
            return QString::number(random_.bounded(100000));
        case 6:
            return QString(random_.bounded(300), QChar(0x0600 + random_.bounded(200)));
        default:
            break;
        }
        if (choice < scalars)
            return oddTexts_.at(choice - 7);
        if (choice == scalars)
            return QJsonArray{anyValue(depth + 1), anyValue(depth + 1)};
        return mutate(QJsonObject{{QStringLiteral("id"), anyValue(depth + 1)}}, depth + 1);
    }

    QJsonValue replacementFor(const QJsonValue &current, int depth)
    {
        if (depth < 3 && current.isObject())
            return mutate(current.toObject(), depth + 1);
        if (depth < 3 && current.isArray() && !current.toArray().isEmpty() &&
            current.toArray().first().isObject())
            return QJsonArray{mutate(current.toArray().first().toObject(), depth + 1)};
        return anyValue(depth);
    }

    QRandomGenerator random_;
    QStringList knownKeys_;
    QStringList oddTexts_;
};

} // namespace vesk::test
