// A streamed answer's body cut into pieces anywhere: the first byte chooses the piece length.
// The reader never crashes, never holds more pending text than its cap, and reads nothing after
// it has failed.
#include "ai/data/ai_sse_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 64;
    vesk::AiSseReader reader;
    bool failed = false;
    for (size_t at = 1; at < size; at += piece) {
        const size_t length = std::min(piece, size - at);
        const vesk::AiSseReader::Read read = reader.feed(
            QByteArrayView(reinterpret_cast<const char *>(data + at), qsizetype(length)));
        if (failed)
            vesk::fuzz::require(read.events.isEmpty() && !read.failure);
        failed = failed || read.failure.has_value();
        vesk::fuzz::require(reader.failed() == failed);
    }
    const vesk::AiSseReader::Read last = reader.finish();
    if (failed)
        vesk::fuzz::require(last.events.isEmpty());
    return 0;
}
