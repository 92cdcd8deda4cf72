// Letters, their list pages and details as the server sends them: each reader reads or
// refuses with JsonTypeError, and never crashes.
#include "fuzz_input.h"
#include "mail/data/letter_detail.h"
#include "mail/data/letter_list_response.h"
#include "mail/data/letter_record.h"
#include "mail/data/letter_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto object = vesk::fuzz::objectOf(data, size);
    if (!object)
        return 0;
    vesk::fuzz::readOrRefuse([&] { vesk::LetterListResponse::fromJson(*object); });
    vesk::fuzz::readOrRefuse([&] { vesk::LetterSummary::fromJson(*object); });
    vesk::fuzz::readOrRefuse([&] { vesk::LetterRecord::fromJson(*object); });
    vesk::fuzz::readOrRefuse([&] { vesk::LetterDetail::fromJson(*object); });
    return 0;
}
