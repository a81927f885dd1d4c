/*
 * Checks a desktop device layer: opening links, sharing text, toasts, the progress dialog, the
 * network check, identity and quitting. Most tests go through a fake that replaces the device's
 * replaceable functions for starting programs, reading the clock and looking up installed
 * programs. Calls on the device then leave a record that the test inspects, and time moves only
 * when the test moves it. The last test, built on Unix only, uses a plain device and starts a real
 * process to cover the default way of starting programs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "backends/native/NativeDevice.h"

namespace ml {
namespace {

// The two lists run in parallel: entry i of each belongs to the same start request.
struct Recorded {
    std::vector<std::vector<std::string>> argv;
    std::vector<std::string> input;
};

// A device whose programs are recorded, not started, and whose clock is set by hand.
struct FakeDevice {
    NativeDevice device;
    Recorded spawned;
    double t = 100;
    std::vector<std::string> installed;
    bool spawnSucceeds = true;

    // The hooks capture this, so a FakeDevice must stay where it was built; in a copy or a moved
    // object they would still refer to the old one.
    explicit FakeDevice(NativeDevice::Options o = {}) : device(std::move(o)) {
        device.spawn = [this](const std::vector<std::string>& argv, const std::string& input) {
            // The request is recorded before success or failure is returned, so refused starts are
            // counted too.
            spawned.argv.push_back(argv);
            spawned.input.push_back(input);
            return spawnSucceeds;
        };
        device.now = [this] { return t; };
        device.hasProgram = [this](const std::string& p) {
            for (auto& i : installed)
                if (i == p) return true;
            return false;
        };
    }
};

TEST(NativeDevice, OpenerTakesOnlyWebAddressesAsOneArgument) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched without regard to case, must stand at the very start and needs
    // something after the slashes. Blanks and line breaks are refused anywhere.
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.mainline.trainsim", true},
        {"http://example.com", true},
        {"HTTPS://example.com/x", true},
        {"https://example.com/a;rm -rf ~", false},  // a space: not one address
        {"https://example.com/$(reboot)", true},     // no shell, so this is only text
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"-https://example.com", false},
        {"", false},
        {"https://example.com/\nsecond", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A fresh device for each case keeps the count of started programs at none or one.
        FakeDevice f;
        f.device.openUrl(c.url);
        if (c.opened) {
            ASSERT_EQ(f.spawned.argv.size(), 1u);
            EXPECT_EQ(f.spawned.argv[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(f.spawned.argv.empty());
        }
    }
}

TEST(NativeDevice, ShareCopiesToTheFirstClipboardToolAndSaysSo) {
    FakeDevice f;
    // xsel is listed first, yet xclip is used: the device's own order of preference decides, not
    // the order of this list.
    f.installed = {"xsel", "xclip"};
    f.device.shareText("", "Download Mainline from https://x/?id=a&hl=en");
    ASSERT_EQ(f.spawned.argv.size(), 1u);
    EXPECT_EQ(f.spawned.argv[0][0], "xclip");
    // The shared text travels as the program's input rather than as an argument.
    EXPECT_EQ(f.spawned.input[0], "Download Mainline from https://x/?id=a&hl=en");
    EXPECT_EQ(f.device.currentToast(), "Copied to the clipboard: Download Mainline from https://x/?id=a&hl=en");

    FakeDevice none;  // no clipboard tool: the toast alone carries the text
    none.device.shareText("", "hello");
    EXPECT_TRUE(none.spawned.argv.empty());
    EXPECT_EQ(none.device.currentToast(), "Share: hello");

    FakeDevice failing;  // the tool would not start: try the next one
    failing.installed = {"xclip", "xsel"};
    failing.spawnSucceeds = false;
    failing.device.shareText("", "hi");
    // Two records mean both tools were tried. Only after the last one fails does the toast fall
    // back to the plain "Share:" form.
    EXPECT_EQ(failing.spawned.argv.size(), 2u);
    EXPECT_EQ(failing.device.currentToast(), "Share: hi");
}

TEST(NativeDevice, ToastExpiresAndProgressDialogIsKeptForTheHud) {
    FakeDevice f;
    f.device.showToast("No internet connection!");
    // Still shown after 1.9 s and gone after 2.1 s, so the lifetime lies between the two, with
    // room for rounding in the clock sums.
    f.t += 1.9;
    EXPECT_EQ(f.device.currentToast(), "No internet connection!");
    f.t += 0.2;
    EXPECT_EQ(f.device.currentToast(), "");

    EXPECT_FALSE(f.device.progressDialog());
    f.device.showProgressDialog("", "ads loading...");
    ASSERT_TRUE(f.device.progressDialog());
    EXPECT_EQ(f.device.progressDialog()->message, "ads loading...");
    f.device.hideProgressDialog();
    EXPECT_FALSE(f.device.progressDialog());
}

TEST(NativeDevice, DefaultRouteMeansReachable) {
    // These strings imitate the Linux routing tables. The default and down v4 rows differ only in
    // Flags, 0003 against 0002, so the lowest bit, route up, decides. The local row is up but has
    // a non-zero destination, so it is no default route.
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    const std::string v4Default = header + "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\n";
    const std::string v4LocalOnly = header + "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n";
    const std::string v4Down = header + "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\n";
    const std::string v6Default =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
        "00000400 00000001 00000000 00000003 eth0\n";
    // This row has the all-zero destination of a default route, but its flags, 00200200, include
    // the reject bit 0200 and lack the up bit.
    const std::string v6Reject =
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
        "ffffffff 00000001 00000000 00200200 lo\n";
    EXPECT_TRUE(NativeDevice::hasDefaultRoute(v4Default, ""));
    EXPECT_FALSE(NativeDevice::hasDefaultRoute(v4LocalOnly, ""));
    EXPECT_FALSE(NativeDevice::hasDefaultRoute(v4Down, ""));
    EXPECT_TRUE(NativeDevice::hasDefaultRoute(header, v6Default));
    EXPECT_FALSE(NativeDevice::hasDefaultRoute(header, v6Reject));
    EXPECT_FALSE(NativeDevice::hasDefaultRoute("", ""));
}

TEST(NativeDevice, OfflineSettingForcesUnreachableAndIdentityComesFromTheBuild) {
    NativeDevice::Options o;
    // The option wins over whatever routes the test machine has, so the result does not depend on
    // its network.
    o.offline = true;
    FakeDevice f(o);
    EXPECT_FALSE(f.device.isInternetReachable());
    EXPECT_FALSE(f.device.packageId().empty());
    EXPECT_FALSE(f.device.productName().empty());
    EXPECT_FALSE(f.device.companyName().empty());

    NativeDevice::Options named;
    // A package id given in the options replaces the one from the build.
    named.packageId = "com.example.x";
    FakeDevice g(named);
    EXPECT_EQ(g.device.packageId(), "com.example.x");
}

TEST(NativeDevice, QuitIsRecordedAndReported) {
    FakeDevice f;
    bool told = false;
    f.device.onQuit = [&] { told = true; };
    // Quitting only sets a flag and calls the callback. The process runs on, and it is left to the
    // host to act on the request.
    f.device.quitApp();
    EXPECT_TRUE(told);
    EXPECT_TRUE(f.device.quitRequested());
}

#if defined(__unix__)
TEST(NativeDevice, RealSpawnHandsTheTextToTheProgramsInput) {
    // `tee FILE` writes its standard input to FILE: the text arrives through the pipe.
    std::string path = std::string(MAINLINE_BINARY_DIR) + "/native_spawn_test.txt";
    // A file left by an earlier run would already hold the expected text and let the test pass
    // without any program running.
    std::remove(path.c_str());
    NativeDevice d;
    ASSERT_TRUE(d.spawn({"tee", path}, "Download Mainline"));
    std::string got;
    // A true result from spawn means started, not finished, so the file is polled for up to 200 *
    // 10 ms = 2 s. Comparing the whole text makes a missing or half-written file just another
    // round.
    for (int i = 0; i < 200 && got != "Download Mainline"; ++i) {  // the program runs detached
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(path);
        got.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(got, "Download Mainline");
    std::remove(path.c_str());
}
#endif

}  // namespace
}  // namespace ml
