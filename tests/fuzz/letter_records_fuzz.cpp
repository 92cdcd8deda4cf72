// Letters, their list pages and details as the server sends them: each reader reads or
// refuses with JsonTypeError, and never crashes.
#include "core/records/json_fields.h"
#include "fuzz_input.h"
#include "mail/data/letter_detail.h"
#include "mail/data/letter_list_response.h"
#include "mail/data/letter_record.h"
#include "mail/data/letter_summary.h"

namespace {

template <typename Record> void read(const QJsonObject &object)
{
    try {
        (void)Record::fromJson(object);
    } catch (const vesk::JsonTypeError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto object = vesk::fuzz::objectOf(data, size);
    if (!object)
        return 0;
    read<vesk::LetterListResponse>(*object);
    read<vesk::LetterSummary>(*object);
    read<vesk::LetterRecord>(*object);
    read<vesk::LetterDetail>(*object);
    return 0;
}
