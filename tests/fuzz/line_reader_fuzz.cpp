// The loopback line protocol from another local program: any bytes cut into any pieces give
// lines without their line ends and within the cap, every byte is looked at a bounded number
// of times, and strict decoding never crashes.
#include "desktop/line_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t piece = 1 + data[0] % 32;
    // A small cap, so that the fuzzer reaches the too-long path with short inputs.
    const qsizetype cap = 1 + data[1] % 128;
    vesk::LineReader reader(cap);
    for (size_t at = 2; at < size; at += piece) {
        reader.append(vesk::fuzz::bytesOf(data + at, std::min(piece, size - at)));
        QByteArray line;
        vesk::LineReader::Status status;
        while ((status = reader.next(line)) == vesk::LineReader::Status::Line) {
            vesk::fuzz::require(line.size() <= cap);
            vesk::fuzz::require(!line.contains('\n') && !line.contains('\r'));
            (void)vesk::LineReader::decodeUtf8(line);
        }
        if (status == vesk::LineReader::Status::TooLong)
            return 0;
        vesk::fuzz::require(reader.bufferedBytes() <= cap + qsizetype(piece));
    }
    vesk::fuzz::require(reader.scannedBytes() <= 2 * qint64(size));
    (void)vesk::LineReader::decodeUtf8(vesk::fuzz::bytesOf(data, size));
    return 0;
}
