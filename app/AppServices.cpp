/*
 * Builds the set of services a run uses from its parsed options and owns them until the run ends.
 * The constructor goes from store to clock, random source, device and ads, and stops at the first
 * profile error, leaving the later services unset; hasStore() must therefore be checked before the
 * rest is used. services() then hands out plain pointers to what is owned here.
 */
#include "app/AppServices.h"

#include <chrono>
#include <filesystem>

#include "backends/native/SystemClock.h"
#include "backends/null/HeadlessDevice.h"
#include "backends/null/HouseAds.h"
#include "backends/sqlite/ProfileLock.h"
#include "backends/sqlite/SqliteStore.h"
#include "platform/DateTime.h"

namespace ml {

std::string profileDir(const RunOptions& o) { return o.profile ? *o.profile : SqliteStore::defaultProfileDir(); }

std::vector<std::string> profileFiles(const std::string& dir) {
    // SQLite keeps its write-ahead log, shared memory and rollback journal beside the database
    // under these suffixes.
    const std::string db = SqliteStore::fileIn(dir);
    return {db, db + "-wal", db + "-shm", db + "-journal",
            (std::filesystem::path(dir) / ProfileLock::kFileName).string()};
}

AppServices::AppServices(const RunOptions& o, std::string& error) {
    if (o.throwawayStore) {
        store_ = std::make_unique<MemoryStore>();
    } else {
        std::string dir = profileDir(o);
        // A folder that already exists is no error; ec is set only when it cannot be made.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            error = "--profile: cannot create the folder '" + dir + "': " + ec.message();
            return;
        }
        // One game per profile: a second one would write from its own copy and undo the first's.
        lock_ = std::make_unique<ProfileLock>(dir);
        if (lock_->state() == ProfileLock::State::InUse) {
            error = "the profile '" + dir + "' is in use in another window; play there, or close that game first";
            return;
        }
        store_ = std::make_unique<SqliteStore>((std::filesystem::path(dir) / "progress.db").string(),
                                               [this](const std::string& line) {
                                                   // The store may log while it is being opened, before
                                                   // a caller can set a sink; such lines are kept in
                                                   // storeLines_.
                                                   if (storeSink_)
                                                       storeSink_(line);
                                                   else
                                                       storeLines_.push_back(line);
                                               });
    }
    if (o.now) {
        // Dereferenced without a test because parseRunOptions() accepts --now only if this same
        // parser can read it. Options filled in another way must keep that promise.
        auto civil = parseIsoLocal(*o.now);
        clock_ = std::make_unique<FixedClock>(ticksFromCivil(*civil));
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    unsigned seed = o.seed ? *o.seed
                           : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    random_ = std::make_unique<SeededRandom>(seed);
    HeadlessDevice::Identity id;
#ifdef MAINLINE_PACKAGE_ID
    id.packageId = MAINLINE_PACKAGE_ID;
    id.productName = MAINLINE_PRODUCT_NAME;
    id.companyName = MAINLINE_COMPANY_NAME;
#endif
    auto headless = std::make_unique<HeadlessDevice>(id);
    headless->online = !o.offline;
    // Taken before the move, which empties the local pointer.
    headless_ = headless.get();
    device_ = std::move(headless);
    // The game's own house ads: every ad flow is real and playable offline.
    houseAds_ = std::make_unique<HouseAds>();
    ads_ = houseAds_.get();
}

// Members are destroyed in reverse order of declaration, so without this reset the sink and the
// kept lines would be gone before the store.
AppServices::~AppServices() {
    store_.reset();  // closing may still log: before the sink it logs to
}

void AppServices::setStoreLogSink(std::function<void(const std::string&)> sink) {
    storeSink_ = std::move(sink);
    if (!storeSink_) return;
    std::vector<std::string> earlier;
    // The kept lines are moved out first, so a line logged during the replay goes straight to the
    // sink and does not alter the list being walked.
    earlier.swap(storeLines_);
    for (const auto& line : earlier) storeSink_(line);
}

void AppServices::setDevice(std::unique_ptr<DeviceServices> device) {
    device_ = std::move(device);
    // The headless device has just been destroyed, so its plain pointer must not outlive it.
    headless_ = nullptr;
}

// A snapshot: a later setDevice() or setAudio() does not reach a Services value already handed
// out.
Services AppServices::services() { return Services{store_.get(), clock_.get(), device_.get(), random_.get(), audio_, ads_}; }

}  // namespace ml
