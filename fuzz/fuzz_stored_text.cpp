// Every reader of text that comes back from saved progress, on any text: the
// "EXIT_TIME" and "ACCEPT_DAY" stamps (their decoders, and the free-XP timer and
// daily reward that read them at start and on return), and the browser store's
// item form. The first 10 input bytes pick the clock (moment and UTC offset) and
// the stored counters; the rest, split at the first NUL, are the two stamps.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/null/HeadlessDevice.h"
#include "backends/web/StoredText.h"
#include "menus/Counter.h"
#include "menus/Daily_Reward.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "state/SaveKeys.h"
#include "state/SaveStamps.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool same(const ml::StoredValue& a, const ml::StoredValue& b) {
    if (a.type != b.type) return false;
    if (a.type == ml::StoredValue::Type::Float)
        return (std::isnan(a.f) && std::isnan(b.f)) || std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ml;
    if (size < 10) return 0;
    std::uint32_t seconds = 0;
    std::memcpy(&seconds, data, 4);
    const int offsetMinutes = static_cast<int>(static_cast<std::int8_t>(data[4])) * 10;  // about -21 h to +21 h
    const int incValue = static_cast<std::int8_t>(data[5]);
    std::int32_t waitBits = 0;
    std::memcpy(&waitBits, data + 6, 4);
    const std::string rest(reinterpret_cast<const char*>(data + 10), size - 10);
    const std::size_t nul = rest.find('\0');
    const std::string exitTime = rest.substr(0, nul);
    const std::string acceptDay = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

    // Somewhere in 2001 to 2137 on the clock of any time zone.
    FixedClock clock{ticksFromCivil({2001, 1, 1, 0, 0, 0}) + static_cast<std::int64_t>(seconds) * kTicksPerSecond,
                     static_cast<std::int64_t>(offsetMinutes) * 60 * kTicksPerSecond};

    // The decoders alone, and the stamp the game writes read back as the same moment.
    (void)decodeExitTime(exitTime, clock);
    (void)secondsAwaySince(exitTime, clock);
    (void)secondsAwaySince(acceptDay, clock);
    const auto written = decodeExitTime(exitTimeNow(clock), clock);
    check(written && *written == clock.nowLocalTicks());
    check(secondsAwaySince(exitTimeNow(clock), clock) == 0);

    // The browser store's item form: what decodes must encode to a text that decodes the same.
    for (const std::string* item : {&exitTime, &acceptDay}) {
        if (auto v = StoredText::decode(*item)) {
            auto again = StoredText::decode(StoredText::encode(*v));
            check(again && same(*v, *again));
        }
    }

    // The game's own readers: the free-XP timer and the daily reward start, pause and
    // return over the stored stamps.
    MemoryStore store;
    store.setString(SaveKeys::kExitTime, exitTime);
    store.setString(SaveKeys::kAcceptDay, acceptDay);
    store.setInt(SaveKeys::kIncValue, incValue);
    store.setInt(SaveKeys::kFirsttimeSet, 100);
    store.setInt(SaveKeys::kOneTimeSet, 1);
    float wait = 0;
    std::memcpy(&wait, &waitBits, sizeof wait);
    store.setFloat(SaveKeys::kFreecoinEnableTime, wait);
    SeededRandom random{1};
    HeadlessDevice device;
    Counter::timeLeft_Tap10X = 0;
    {
        Runtime rt(Services{&store, &clock, &device, &random, nullptr, nullptr});
        rt.scenes().add("FuzzHome", [](Scene& s) {
            s.create("Counter").addComponent<Counter>();
            s.create("DailyReward").addComponent<Daily_Reward>();
        });
        rt.loadSceneNow("FuzzHome");
        rt.frame(1.0 / 60);
        rt.applicationPause(true);
        rt.applicationPause(false);
        rt.frame(1.0);
        rt.frame(1.0);
    }
    return 0;
}
