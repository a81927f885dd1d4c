/*
 * Implements the desktop side of the device: opening addresses, copying shared text to the
 * clipboard, saving photos, timed on-screen messages, a reachability check and language lookup.
 * Helper programs, the clock and the PATH search are reached through the hooks spawn, now and
 * hasProgram, which the constructor fills with the local functions below. Messages are only stored
 * here; the window's overlay callback reads them back through the current... getters and the
 * progress dialog. Several actions end in shareText or showToast, so the toast is the common way
 * of reporting a result.
 */
#include "backends/native/NativeDevice.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <vector>
#include <ctime>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "platform/NamedInputFile.h"
#include "platform/NamedOutputFile.h"
#include "platform/lang/Translator.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
// Without this macro programOnPath and spawnDetached return false, so shareText finds no clipboard
// tool and falls back to a toast with the text.
#define MAINLINE_HAS_FORK 1
#endif

#ifndef MAINLINE_PACKAGE_ID
#define MAINLINE_PACKAGE_ID "com.mainline.trainsim"
#endif
#ifndef MAINLINE_PRODUCT_NAME
#define MAINLINE_PRODUCT_NAME "Mainline"
#endif
#ifndef MAINLINE_COMPANY_NAME
#define MAINLINE_COMPANY_NAME "Mainline Games"
#endif

namespace ml {

namespace {

// A steady clock does not jump when the system time is changed, so message expiry and the route
// cache keep their lengths.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Reads in chunks until end of file instead of asking for the size first, because files under
// /proc report a size of 0. The result stops growing at 1 MiB, and a file that cannot be opened
// gives an empty string.
std::string readFile(const char* path) {
    std::string out;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && out.size() < (1u << 20)) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

// The pieces of `s` between `sep`s; with `skipEmpty` runs of separators count as one.
std::vector<std::string> split(const std::string& s, const char* seps, bool skipEmpty) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // The test is <= so that the piece after a last separator counts too: "a\n" gives "a" and ""
    // when empty pieces are kept, and an empty string gives one empty piece.
    while (at <= s.size()) {
        std::size_t end = s.find_first_of(seps, at);
        if (end == std::string::npos) end = s.size();
        if (!skipEmpty || end > at) out.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool programOnPath(const std::string& program) {
#ifdef MAINLINE_HAS_FORK
    const char* path = std::getenv("PATH");
    if (!path) return false;
    for (const std::string& dir : split(path, ":", true)) {
        std::string full = dir + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return true;
    }
#endif
    (void)program;
    return false;
}

// Starts argv[0] from PATH with `input` on its standard input, detached by a
// double fork so that no child is left to reap; output goes to /dev/null.
bool spawnDetached(const std::vector<std::string>& argv, const std::string& input) {
#ifdef MAINLINE_HAS_FORK
    if (argv.empty()) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        if (fork() != 0) _exit(0);  // the middle process leaves at once
        // The reader sees end of input only when every copy of the write end is closed, its own
        // included.
        close(fds[1]);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            close(devnull);
        }
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp failed. _exit skips the exit handlers and stdio buffers inherited
        // from the game, which would otherwise run or be flushed a second time.
        _exit(127);
    }
    close(fds[0]);
    // The grandchild owns the read end now; a short text fits in the pipe buffer.
    // A program that died at once must not take the game with it through SIGPIPE.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    std::size_t off = 0;
    while (off < input.size()) {
        ssize_t n = write(fds[1], input.data() + off, input.size() - off);
        if (n <= 0) break;
        off += static_cast<std::size_t>(n);
    }
    // Closing the write end is what tells the program that its input is complete.
    close(fds[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    // Reaps the middle process, which exits at once, so this wait is short. The status is that
    // process's own: true does not mean that the program started, which is why shareText asks
    // hasProgram first.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
    (void)argv;
    (void)input;
    return false;
#endif
}

}  // namespace

NativeDevice::NativeDevice() : NativeDevice(Options{}) {}

NativeDevice::NativeDevice(Options options) : options_(std::move(options)) {
    // Empty options take the build's names; the macros above apply only where the build did not
    // define them.
    if (options_.packageId.empty()) options_.packageId = MAINLINE_PACKAGE_ID;
    if (options_.productName.empty()) options_.productName = MAINLINE_PRODUCT_NAME;
    if (options_.companyName.empty()) options_.companyName = MAINLINE_COMPANY_NAME;
    spawn = spawnDetached;
    now = steadySeconds;
    hasProgram = programOnPath;
}

bool NativeDevice::isWebAddress(const std::string& url) {
    auto startsWithNoCase = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;  // a host must follow
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f || c == ' ') return false;
    return true;
}

// Works on the text of the two kernel tables alone, so it shows that a route out exists, not that
// a host answers. Loopback entries never count.
bool NativeDevice::hasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes) {
    // IPv4: "Iface Destination Gateway Flags ..." in hex; a default route has destination 0 and is up (flag 1).
    const std::vector<std::string> v4 = split(ipv4Routes, "\n", false);
    for (std::size_t i = 1; i < v4.size(); ++i) {  // after the header
        const std::vector<std::string> f = split(v4[i], " \t", true);
        // Also drops the empty piece that split leaves after the final newline.
        if (f.size() < 4) continue;
        const std::string &iface = f[0], &dest = f[1], &flags = f[3];
        if (iface == "lo") continue;
        unsigned long fl = std::strtoul(flags.c_str(), nullptr, 16);
        if (dest == "00000000" && (fl & 1u)) return true;
    }
    // IPv6: "dest destlen src srclen nexthop metric refcnt use flags iface"; a default route is ::/0.
    for (const std::string& line : split(ipv6Routes, "\n", false)) {
        const std::vector<std::string> f = split(line, " \t", true);
        if (f.size() < 10) continue;
        const std::string &dest = f[0], &destLen = f[1], &flags = f[8], &iface = f[9];
        if (iface == "lo") continue;
        // With flags "00000201" both bits are set, so the route is up but rejecting and does not
        // count.
        unsigned long fl = std::strtoul(flags.c_str(), nullptr, 16);
        if (dest == std::string(32, '0') && destLen == "00" && (fl & 1u) && !(fl & 0x0200u)) return true;  // up, not reject
    }
    return false;
}

bool NativeDevice::isInternetReachable() const {
    if (options_.offline) return false;
    double t = now();
    // The tables are read again at most once in 5 seconds; calls in between return the stored
    // answer.
    if (t - reachCheckedAt_ >= 5.0) {
        reachable_ = hasDefaultRoute(readFile("/proc/net/route"), readFile("/proc/net/ipv6_route"));
        reachCheckedAt_ = t;
    }
    return reachable_;
}

void NativeDevice::openUrl(const std::string& url) {
    if (!isWebAddress(url)) return;  // file:, javascript:, intent: and the like are refused
    // The address is an argument of its own with no shell in between, so characters such as & and
    // ; reach xdg-open unchanged.
    spawn({"xdg-open", url}, "");
}

void NativeDevice::shareText(const std::string& subject, const std::string& message) {
    (void)subject;
    const std::string text = Translator::current().display(message);  // shared in the player's language
    std::vector<std::vector<std::string>> tools;
    // wl-copy is tried first, but only in a Wayland session; the X11 tools follow. The first one
    // that is installed and spawns ends the search.
    if (std::getenv("WAYLAND_DISPLAY")) tools.push_back({"wl-copy"});
    tools.push_back({"xclip", "-selection", "clipboard"});
    tools.push_back({"xsel", "--clipboard", "--input"});
    for (auto& argv : tools) {
        if (!hasProgram(argv[0])) continue;
        if (spawn(argv, text)) {
            showToast("Copied to the clipboard: " + text);
            return;
        }
    }
    showToast("Share: " + text);
}

void NativeDevice::showProgressDialog(const std::string& title, const std::string& message) {
    dialog_ = ProgressDialog{title, message};
}

void NativeDevice::hideProgressDialog() { dialog_.reset(); }

// Tries the environment variable, then the user-dirs.dirs file, then Pictures under the home
// folder. Only absolute paths are accepted, and an empty result means that no home folder is known
// either.
std::string NativeDevice::picturesFolder() {
    const char* home = std::getenv("HOME");
    const std::string homeDir = home && home[0] == '/' ? home : "";
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/') return env;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configDir = config && config[0] == '/' ? config : homeDir.empty() ? "" : homeDir + "/.config";
    if (!configDir.empty()) {
        std::string why;
        if (auto dirs = NamedInputFile::read(configDir + "/user-dirs.dirs", 64 * 1024, why)) {
            std::istringstream in(*dirs);
            for (std::string line; std::getline(in, line);) {
                const std::string key = "XDG_PICTURES_DIR=\"";
                // The key ends with the opening quote, so the length check keeps a line cut off
                // right there from using that same quote as its closing one.
                if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
                std::string v = line.substr(key.size(), line.size() - key.size() - 1);
                // With HOME=/home/u, the value "$HOME/Bilder" loses its first 5 characters and
                // becomes /home/u/Bilder.
                if (v.rfind("$HOME", 0) == 0 && !homeDir.empty()) v = homeDir + v.substr(5);
                if (!v.empty() && v[0] == '/' && v.find("..") == std::string::npos) return v;
            }
        }
    }
    return homeDir.empty() ? "" : homeDir + "/Pictures";
}

void NativeDevice::savePhoto(const std::string& png, const std::string& subject, const std::string& text) {
    std::string folder = options_.photoFolder;
    if (folder.empty()) {
        folder = picturesFolder();
        // The player's own pictures folder is made when missing (only its last part, private).
        if (!folder.empty()) mkdir(folder.c_str(), 0700);
    }
    // Stays "photo" if the local time cannot be worked out, so the file still gets a name.
    char stamp[32] = "photo";
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&t, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    // A non-empty error here skips the write, and the empty path then leads to the failure branch.
    std::string error = folder.empty() ? "there is no home folder" : "";
    const std::string path =
        error.empty() ? NamedOutputFile::writeNew(folder, std::string("mainline-") + stamp, ".png", png, error) : "";
    if (path.empty()) {
        showToast("The photo could not be saved");
        // The callback gets the file's path on success, but the folder and the reason on failure.
        if (onPhotoSaved) onPhotoSaved(folder + ": " + error);
    } else {
        showToast("Photo saved");
        if (onPhotoSaved) onPhotoSaved(path);
    }
    // The text is shared whether or not the picture was saved.
    if (!text.empty()) shareText(subject, text);
}

// There is one toast slot: a new text replaces the one showing and starts its time afresh.
void NativeDevice::showToast(const std::string& text) {
    toast_ = text;
    toastUntil_ = now() + options_.toastSeconds;
}

// Nothing clears an old toast; it expires by comparison. Shown at 10 s with toastSeconds 3, it is
// returned until just before 13 s and is empty from then on.
std::string NativeDevice::currentToast() const { return now() < toastUntil_ ? toast_ : std::string(); }

void NativeDevice::showNotice(const std::string& text) {
    notice_ = text;
    noticeUntil_ = now() + options_.noticeSeconds;
}

std::string NativeDevice::currentNotice() const { return now() < noticeUntil_ ? notice_ : std::string(); }

void NativeDevice::quitApp() {
    // Set before the callback runs, so the request is already recorded when onQuit is called.
    quit_ = true;
    if (onQuit) onQuit();
}

// The first variable that is set and not empty wins, in the order POSIX gives them, so the list
// holds at most one entry. The value is passed on raw, for example "de_DE.UTF-8".
std::vector<std::string> NativeDevice::preferredLanguages() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return {v};
    return {};
}

}  // namespace ml
