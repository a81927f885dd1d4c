#pragma once
// Device services of the browser build:
//   keepScreenAwake   the Screen Wake Lock API (taken again when the page comes back)
//   isInternetReachable  navigator.onLine
//   openUrl           window.open in a new tab, for http and https addresses only
//   shareText         the Web Share sheet where the browser has one, otherwise the
//                     clipboard and a toast
//   progress dialog and toast  small overlays drawn by the page
//   vibrate           navigator.vibrate where the browser has it, nothing elsewhere
//   prefersReducedMotion  the prefers-reduced-motion media query
//   preferredLanguages    navigator.languages (navigator.language where that is missing)
//   quitApp           told to the front end, which runs the quit steps and ends the loop
#include <functional>
#include <string>

#include "platform/Device.h"

namespace ml {

class WebDevice final : public DeviceServices {
public:
    struct Identity {
        std::string packageId;
        std::string productName;
        std::string companyName;
    };
    explicit WebDevice(Identity id) : id_(std::move(id)) {}

    // Called once when the game asks to quit (the front end ends the main loop).
    std::function<void()> onQuit;
    // Diagnostic lines (refused addresses).
    std::function<void(const std::string&)> log;

    void keepScreenAwake(bool on) override;
    bool isInternetReachable() const override;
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
    bool hasTouchScreen() const override;
    bool canVibrate() const override;
    void vibrate(const std::vector<int>& pattern) override;
    bool prefersReducedMotion() const override;
    std::vector<std::string> preferredLanguages() const override;
    void quitApp() override;

    // True for addresses the opener accepts: http:// or https:// (any letter case) with a host.
    static bool isOpenableUrl(const std::string& url);

private:
    Identity id_;
    bool quitting_ = false;
};

}  // namespace ml
