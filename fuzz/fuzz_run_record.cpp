// The reader of recorded runs (replay files, and the best runs kept as base64 text in
// saved progress), on any bytes: it refuses with a reason or gives a run that writes
// back to itself; it never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "journey/RunRecord.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void roundTrip(const ml::RunRecord& r) {
    std::vector<std::uint8_t> again = r.encode();
    check(!again.empty());
    std::string error;
    auto back = ml::RunRecord::decode(again, error);
    check(back && *back == r);
    auto fromText = ml::RunRecord::fromText(r.toText(), error);
    check(fromText && *fromText == r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    if (auto r = ml::RunRecord::decode(bytes, error))
        roundTrip(*r);
    else
        check(!error.empty());
    error.clear();
    if (auto r = ml::RunRecord::fromText(std::string(bytes.begin(), bytes.end()), error))
        roundTrip(*r);
    else
        check(!error.empty());
    return 0;
}
