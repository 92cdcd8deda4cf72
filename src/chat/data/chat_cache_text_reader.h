#pragma once

#include "chat_message_model.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace vesk {

// Reading the JSON text of a long cached list without building a JSON document of it first:
// where the text can be cut into runs of whole elements, and the messages of such a run read
// straight into records. Opening a long room waits for this read, and a general JSON
// document, looked up key by key, costs several times the text itself.
class ChatCacheTextReader
{
public:
    // A run of whole elements of a JSON array text: its bytes (without the separating commas)
    // and how many elements it holds.
    struct ElementRun
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        qsizetype count = 0;
    };

    // Cuts the text of a JSON array into about `parts` runs of whole elements. None when the
    // text is not a plain array that ends properly; the caller then parses it whole and lets
    // the JSON parser judge it. The runs themselves are not checked.
    static std::optional<std::vector<ElementRun>> elementRuns(const QByteArray &bytes, int parts);

    // Reads the `count` messages of a run (elements without the brackets around them) into
    // `out`, each as ChatMessageModel::fromJson reads it. False when the run holds anything it
    // leaves to the general reader: damage, a value of another kind than the writer gives, a
    // key the writer does not use, an uncommon escape. Then `out` is partly written and the
    // general reader decides.
    static bool readMessages(QByteArrayView run, ChatMessageModel *out, qsizetype count);
};

} // namespace vesk
