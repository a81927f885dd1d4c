#pragma once
// Device services of the desktop program:
//   - addresses open with `xdg-open`, started directly (fork/execvp, no shell),
//     and only for http and https addresses;
//   - shared text goes to the clipboard (wl-copy, xclip or xsel, whichever is
//     installed) and a toast says so;
//   - the toast and the progress dialog are kept for the HUD to draw;
//   - internet reachability is whether the system has a default route
//     (read from /proc, never blocking), or false with --offline;
//   - the player's language is the locale's (LC_ALL, LC_MESSAGES, LANG).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Device.h"

namespace ml {

class NativeDevice final : public DeviceServices {
public:
    struct Options {
        bool offline = false;  // --offline
        std::string packageId;    // empty: the build's MAINLINE_PACKAGE_ID
        std::string productName;  // empty: MAINLINE_PRODUCT_NAME
        std::string companyName;  // empty: MAINLINE_COMPANY_NAME
        double toastSeconds = 2.0;  // a short toast
        double noticeSeconds = 10.0;  // a notice the player must read
        std::string photoFolder;  // --photo-dir; empty: the pictures folder (picturesFolder())
    };
    NativeDevice();
    explicit NativeDevice(Options options);

    // Starts a program with these arguments, detached; false if it could not be
    // started. Replaceable for tests.
    std::function<bool(const std::vector<std::string>& argv, const std::string& input)> spawn;
    // Seconds of a steady clock (toast expiry, reachability cache). Replaceable for tests.
    std::function<double()> now;
    // Whether a program is on PATH. Replaceable for tests.
    std::function<bool(const std::string& program)> hasProgram;
    // Called by quitApp(); the front end closes its window.
    std::function<void()> onQuit;

    void keepScreenAwake(bool on) override { screenAwake_ = on; }
    bool isInternetReachable() const override;
    void openUrl(const std::string& url) override;
    std::string packageId() const override { return options_.packageId; }
    std::string productName() const override { return options_.productName; }
    std::string companyName() const override { return options_.companyName; }
    void shareText(const std::string& subject, const std::string& text) override;
    // A PNG file in the photo folder, named after the local time, never over another file.
    void savePhoto(const std::string& png, const std::string& subject, const std::string& text) override;
    // The player's pictures folder: $XDG_PICTURES_DIR, else the one user-dirs.dirs of the XDG
    // config folder names, else ~/Pictures (absolute paths only; empty without a home).
    static std::string picturesFolder();
    // Told the path of each picture saved (the desktop prints it).
    std::function<void(const std::string& path)> onPhotoSaved;
    void showProgressDialog(const std::string& title, const std::string& message) override;
    void hideProgressDialog() override;
    void showToast(const std::string& text) override;
    void showNotice(const std::string& text) override;
    void quitApp() override;
    // The locale's language: LC_ALL, LC_MESSAGES, then LANG (the first one set wins).
    std::vector<std::string> preferredLanguages() const override;

    // For the HUD overlay.
    bool screenAwake() const { return screenAwake_; }
    // The toast on screen now, or empty once it has expired.
    std::string currentToast() const;
    // The notice on screen now, or empty once it has expired.
    std::string currentNotice() const;
    struct ProgressDialog {
        std::string title;
        std::string message;
    };
    const std::optional<ProgressDialog>& progressDialog() const { return dialog_; }
    bool quitRequested() const { return quit_; }

    // Whether the opener accepts this address: http:// or https:// (any letter
    // case) followed by a host, and no control characters.
    static bool isWebAddress(const std::string& url);
    // Whether /proc/net/route (IPv4) or /proc/net/ipv6_route text lists a default route.
    static bool hasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes);

private:
    Options options_;
    bool screenAwake_ = false;
    bool quit_ = false;
    std::string toast_;
    double toastUntil_ = 0;
    std::string notice_;
    double noticeUntil_ = 0;
    std::optional<ProgressDialog> dialog_;
    mutable double reachCheckedAt_ = -1e9;
    mutable bool reachable_ = false;
};

}  // namespace ml
