#pragma once
#include <string>
#include <vector>

namespace ml {

// Services of the device the game runs on. Headless runs record each call as an event.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;
    virtual void keepScreenAwake(bool on) = 0;
    virtual bool isInternetReachable() const = 0;
    // Opens an http or https address with the system's opener; other schemes are refused.
    virtual void openUrl(const std::string& url) = 0;
    virtual std::string packageId() const = 0;
    virtual std::string productName() const = 0;
    virtual std::string companyName() const = 0;
    // A share sheet where the platform has one, otherwise the clipboard and a toast.
    virtual void shareText(const std::string& subject, const std::string& text) = 0;
    // A picture of the game (PNG bytes) the player took: kept where the player keeps pictures
    // (the desktop's pictures folder; the browser downloads it), or, with a text, offered to
    // the share sheet with it where the platform has one. Nothing where there is no place.
    virtual void savePhoto(const std::string& png, const std::string& subject, const std::string& text) {
        (void)png;
        (void)subject;
        (void)text;
    }
    virtual void showProgressDialog(const std::string& title, const std::string& message) = 0;
    virtual void hideProgressDialog() = 0;
    virtual void showToast(const std::string& text) = 0;
    // A message the player must not miss (progress cannot be saved): longer on screen than a
    // toast, above the game. Lines are separated by '\n'.
    virtual void showNotice(const std::string& text) = 0;
    virtual void quitApp() = 0;
    // A touch screen (a phone or a tablet): the player drives with the on-screen controls.
    virtual bool hasTouchScreen() const { return false; }
    // A vibration motor the game may pulse.
    virtual bool canVibrate() const { return false; }
    // Vibrates for the first of `pattern`'s milliseconds, rests for the second, and so on;
    // nothing where the device has no motor.
    virtual void vibrate(const std::vector<int>& pattern) { (void)pattern; }
    // The player asked the system for less motion (false where the system does not say).
    virtual bool prefersReducedMotion() const { return false; }
    // The languages the player set the device to, most wanted first, as tags ("hi-IN", "ur",
    // "en_US.UTF-8"); empty where the device does not say.
    virtual std::vector<std::string> preferredLanguages() const { return {}; }
};

}  // namespace ml
