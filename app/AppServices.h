#pragma once
// The services a run of the game stands on, picked from the command line:
// the store of a profile (or memory), the clock (--now fixes it), the seed,
// the device (--offline), and the event log's sink (--events).
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Runtime.h"

namespace ml {

class AppServices {
public:
    // Opens the profile's store; `error` is set when it cannot be used at all.
    AppServices(const RunOptions& options, std::string& error);
    ~AppServices();

    Services services();
    SettingsStore& store() { return *store_; }
    // False when the profile could not be used (the constructor's `error`).
    bool hasStore() const { return store_ != nullptr; }
    DeviceServices& device() { return *device_; }
    class HeadlessDevice* headlessDevice() { return headless_; }
    void setAudio(AudioBackend* audio) { audio_ = audio; }
    // A device that is not the headless one (the desktop's), replacing it.
    void setDevice(std::unique_ptr<DeviceServices> device);
    // Lines of the store's own log (damaged file moved aside, write failures): kept until a
    // sink is set, handed to it then and as they come afterwards.
    void setStoreLogSink(std::function<void(const std::string&)> sink);

private:
    std::unique_ptr<class ProfileLock> lock_;  // before the store: released after it closes
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<DeviceServices> device_;
    class HeadlessDevice* headless_ = nullptr;
    AudioBackend* audio_ = nullptr;
    AdsSdk* ads_ = nullptr;
    std::unique_ptr<AdsSdk> houseAds_;
    std::vector<std::string> storeLines_;
    std::function<void(const std::string&)> storeSink_;
};

// The profile folder of a run: --profile, or the user's data folder.
std::string profileDir(const RunOptions& options);
// The files of the saved progress in a profile folder (database, its companions, the lock):
// files a person names for output may never be one of them.
std::vector<std::string> profileFiles(const std::string& dir);

}  // namespace ml
