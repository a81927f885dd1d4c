#pragma once
// Device services of a headless run: nothing leaves the process; every call is
// an event in the log, and the internet switch is a setting (--offline).
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/EventLog.h"

namespace ml {

class HeadlessDevice final : public DeviceServices {
public:
    struct Identity {
        std::string packageId = "com.mainline.trainsim";
        std::string productName = "Mainline";
        std::string companyName = "Mainline Games";
    };
    HeadlessDevice() = default;
    explicit HeadlessDevice(Identity id) : id_(std::move(id)) {}

    void setEvents(EventLog* log) { log_ = log; }
    bool online = true;
    bool screenAwake = false;
    bool quitCalled = false;
    bool touchScreen = false;  // plays a phone
    bool vibrator = false;     // has a vibration motor
    bool reducedMotion = false;                // the system asks for less motion
    std::vector<std::string> languages;        // the device's languages, most wanted first
    std::vector<std::vector<int>> vibrations;  // patterns asked for, for tests
    std::vector<std::string> opened;  // addresses opened, for tests
    std::vector<std::string> toasts;
    std::vector<std::string> notices;
    std::string progressDialog;       // empty while none is shown

    void keepScreenAwake(bool on) override;
    bool isInternetReachable() const override { return online; }
    bool hasTouchScreen() const override { return touchScreen; }
    bool canVibrate() const override { return vibrator; }
    void vibrate(const std::vector<int>& pattern) override;
    bool prefersReducedMotion() const override { return reducedMotion; }
    std::vector<std::string> preferredLanguages() const override { return languages; }
    void openUrl(const std::string& url) override;
    std::string packageId() const override { return id_.packageId; }
    std::string productName() const override { return id_.productName; }
    std::string companyName() const override { return id_.companyName; }
    void shareText(const std::string& subject, const std::string& text) override;
    void savePhoto(const std::string& png, const std::string& subject, const std::string& text) override;
    void showProgressDialog(const std::string& title, const std::string& message) override;
    void hideProgressDialog() override;
    void showToast(const std::string& text) override;
    void showNotice(const std::string& text) override;
    void quitApp() override;

private:
    void emit(const std::string& kind, const EventLog::Json& fields);
    Identity id_;
    EventLog* log_ = nullptr;
};

}  // namespace ml
