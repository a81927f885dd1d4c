/*
 * Implements the device services on browser APIs: EM_JS functions hold the JavaScript, and the
 * WebDevice methods turn their strings, vectors and flags into the pointers and ints these take.
 * State that must outlive a call sits on the page side, in DOM elements found by id and in
 * Module.mainlineWake; the C++ side keeps only the quit latch and the two callbacks. Message text
 * goes through the current Translator before it is shown or shared. Sharing tries the richest way
 * first and falls back, and the returned code tells the C++ caller which way was taken.
 */
#include "backends/web/WebDevice.h"

#include <emscripten.h>

#include <cctype>
#include <cstdlib>

#include "platform/lang/Translator.h"

namespace {

// The overlays share one style: a dark rounded box at the bottom centre (toast),
// in the middle (progress dialog) or at the top (notice, `centred` 2), above the
// canvas, never catching touches.
EM_JS(void, ml_dev_overlay, (const char* id, const char* text, int centred, int seconds), {
    var el = document.getElementById(UTF8ToString(id));
    if (!el) {
        // Built on the first call for an id and reused afterwards, so a new text replaces the old
        // one in the same box.
        el = document.createElement("div");
        el.id = UTF8ToString(id);
        el.setAttribute("role", "status");
        // With pre-line, a "\n" in the text breaks the line, which the progress dialog relies on
        // to put its title above its message.
        el.style.cssText = "position:fixed;left:50%;transform:translate(-50%,-50%);z-index:20;max-width:80vw;" +
            "padding:12px 20px;border-radius:12px;background:rgba(20,24,32,0.88);color:#fff;" +
            "font:16px/1.4 system-ui,sans-serif;text-align:center;pointer-events:none;white-space:pre-line;";
        document.body.appendChild(el);
    }
    if (centred == 2) {
        // A notice hangs from the top edge, whatever its height, and stands out from a toast.
        el.style.top = "12px";
        // The base style shifts the box up by half its height, which would push half of a notice
        // at 12px off the screen; this keeps only the horizontal shift.
        el.style.transform = "translate(-50%,0)";
        el.style.background = "rgba(140,30,25,0.94)";
    } else {
        el.style.top = centred ? "50%" : "85%";
    }
    el.textContent = UTF8ToString(text);
    el.dir = "auto";  // Urdu reads from the right
    el.hidden = false;
    if (el.mlTimer) clearTimeout(el.mlTimer);
    el.mlTimer = seconds > 0 ? setTimeout(function() { el.hidden = true; }, seconds * 1000) : 0;
});

EM_JS(void, ml_dev_overlay_hide, (const char* id), {
    var el = document.getElementById(UTF8ToString(id));
    if (el) el.hidden = true;
});

// `wanted` is what the game last asked for and `sentinel` the lock actually held; they differ
// while a request is under way or the page is hidden.
EM_JS(void, ml_dev_wake_lock, (int on), {
    var w = Module.mainlineWake || (Module.mainlineWake = {wanted: false, sentinel: null});
    w.wanted = !!on;
    function take() {
        // Browsers reject a request from a hidden page, so nothing is asked until visibilitychange
        // calls this again.
        if (!w.wanted || w.sentinel || !navigator.wakeLock || document.visibilityState !== "visible") return;
        navigator.wakeLock.request("screen").then(function(s) {
            // The request is asynchronous: the game may have switched the lock off before it was
            // granted, and then it is given back at once.
            if (!w.wanted) { s.release(); return; }
            w.sentinel = s;
            // The comparison keeps a late release event of an old lock from clearing a newer one.
            s.addEventListener("release", function() { if (w.sentinel === s) w.sentinel = null; });
        }, function() {});
    }
    if (!w.listening) {
        // The browser drops the lock whenever the page is hidden; take it again on return.
        w.listening = true;
        document.addEventListener("visibilitychange", take);
    }
    if (w.wanted) take();
    else if (w.sentinel) { var s = w.sentinel; w.sentinel = null; s.release(); }
});

// Only an explicit false counts as offline. True means the device has some network connection, not
// that a server answers.
EM_JS(int, ml_dev_online, (), { return navigator.onLine === false ? 0 : 1; });
EM_JS(int, ml_dev_touch, (), { return (navigator.maxTouchPoints > 0 || "ontouchstart" in window) ? 1 : 0; });

EM_JS(int, ml_dev_can_vibrate, (), { return typeof navigator.vibrate === "function" ? 1 : 0; });
// The pattern is `count` ints at `pattern`; a browser that refuses (no user gesture yet) ignores it.
EM_JS(void, ml_dev_vibrate, (const int* pattern, int count), {
    if (typeof navigator.vibrate !== "function") return;
    var p = [];
    for (var i = 0; i < count; ++i) p.push(HEAP32[(pattern >> 2) + i]);
    try { navigator.vibrate(p); } catch (e) {}
});
EM_JS(int, ml_dev_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

// The browser's languages, one per line, in a buffer the caller frees.
EM_JS(char*, ml_dev_languages, (), {
    var l = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    var s = Array.prototype.join.call(l, "\n");
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// With noopener, window.open returns null even when the tab opens, so success cannot be read from
// the result.
EM_JS(void, ml_dev_open, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    if (w) w.opener = null;
});

// 1: handed to the share sheet; 2: copied (or copying); 0: nothing could take it.
EM_JS(int, ml_dev_share, (const char* subject, const char* text), {
    var s = UTF8ToString(subject), t = UTF8ToString(text);
    if (navigator.share) {
        var data = {text: t};
        if (s) data.title = s;
        // A browser with share but no canShare is simply tried.
        if (!navigator.canShare || navigator.canShare(data)) {
            // The promise settles after this function has returned, so 1 means handed over, not
            // shared; a cancelled sheet is ignored.
            navigator.share(data).catch(function() {});
            return 1;
        }
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(function() {});
        return 2;
    }
    try {
        // The old copy command takes the current selection, so the text must sit in an element
        // that is in the document and rendered: transparent, not display:none.
        var ta = document.createElement("textarea");
        ta.value = t;
        ta.setAttribute("readonly", "");
        ta.style.cssText = "position:fixed;opacity:0;";
        document.body.appendChild(ta);
        ta.select();
        var ok = document.execCommand("copy");
        document.body.removeChild(ta);
        return ok ? 2 : 0;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace ml {

bool WebDevice::isOpenableUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t skip = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (skip == 0 || url.size() <= skip) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20) return false;  // no control characters or line breaks
    char first = url[skip];
    return first != '/' && first != '?' && first != '#';
}

void WebDevice::keepScreenAwake(bool on) { ml_dev_wake_lock(on ? 1 : 0); }

bool WebDevice::isInternetReachable() const { return ml_dev_online() != 0; }
bool WebDevice::hasTouchScreen() const { return ml_dev_touch() != 0; }

bool WebDevice::canVibrate() const { return ml_dev_can_vibrate() != 0; }

void WebDevice::vibrate(const std::vector<int>& pattern) {
    // An empty pattern would cancel a running vibration in the browser, so it is not passed on.
    if (!pattern.empty()) ml_dev_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

bool WebDevice::prefersReducedMotion() const { return ml_dev_reduced_motion() != 0; }

std::vector<std::string> WebDevice::preferredLanguages() const {
    char* raw = ml_dev_languages();
    std::vector<std::string> out;
    std::string all = raw ? raw : "";
    std::free(raw);
    // "en-GB\nur" gives [0,5) and [6,8), then start is 9, past the size of 8, and the loop ends.
    // Empty lines are skipped, so an empty text yields an empty list.
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        if (end > start) out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void WebDevice::openUrl(const std::string& url) {
    if (!isOpenableUrl(url)) {
        if (log) log("openUrl: refused '" + url + "': only http:// and https:// addresses are opened");
        return;
    }
    ml_dev_open(url.c_str());
}

void WebDevice::shareText(const std::string& subject, const std::string& message) {
    const std::string text = Translator::current().display(message);  // shared in the player's language
    int how = ml_dev_share(subject.c_str(), text.c_str());
    // After 1 the share sheet is its own feedback; after 0 the toast shows the text itself, so the
    // player can at least read it.
    if (how == 2) showToast("Copied to the clipboard:\n" + text);
    else if (how == 0) showToast(text);
}

// 1: handed to the share sheet with the picture; 2: downloaded.
EM_JS(int, ml_dev_photo, (const unsigned char* bytes, int size, const char* name, const char* subject, const char* text), {
    var copy = HEAPU8.slice(bytes, bytes + size);
    var fileName = UTF8ToString(name), t = UTF8ToString(text), s = UTF8ToString(subject);
    var blob = new Blob([copy], {type: "image/png"});
    var download = function() {
        var a = document.createElement("a");
        var url = URL.createObjectURL(blob);
        a.href = url;
        a.download = fileName;
        a.style.display = "none";
        document.body.appendChild(a);
        a.click();
        document.body.removeChild(a);
        // The download may still read the blob after click() returns, so its URL is released only
        // 10 seconds later.
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    };
    if (typeof File === "function" && navigator.share && navigator.canShare) {
        var file = new File([blob], fileName, {type: "image/png"});
        var data = {files: [file]};
        if (t) data.text = t;
        if (s) data.title = s;
        // Asked with the text and title included, since the browser judges the whole set.
        if (navigator.canShare(data)) {
            // AbortError means the player closed the sheet, so nothing is downloaded; other
            // failures fall back to the download, though 1 was already returned.
            navigator.share(data).catch(function(e) { if (!e || e.name !== "AbortError") download(); });
            return 1;
        }
    }
    download();
    return 2;
});

void WebDevice::savePhoto(const std::string& png, const std::string& subject, const std::string& message) {
    const std::string text = message.empty() ? std::string() : Translator::current().display(message);
    const int how = ml_dev_photo(reinterpret_cast<const unsigned char*>(png.data()), static_cast<int>(png.size()),
                                 "mainline-photo.png", subject.c_str(), text.c_str());
    if (log) log(how == 1 ? "savePhoto: offered to the share sheet" : "savePhoto: downloaded");
}

void WebDevice::showProgressDialog(const std::string& title, const std::string& message) {
    const Translator& tr = Translator::current();
    std::string text = title.empty()     ? tr.display(message)
                       : message.empty() ? tr.display(title)
                                         : tr.display(title) + "\n" + tr.display(message);
    // Zero seconds sets no timer: the dialog stays until hideProgressDialog().
    ml_dev_overlay("mainline-progress", text.c_str(), 1, 0);
}

void WebDevice::hideProgressDialog() { ml_dev_overlay_hide("mainline-progress"); }

// The page draws these itself, in the player's language.
void WebDevice::showToast(const std::string& text) {
    ml_dev_overlay("mainline-toast", Translator::current().display(text).c_str(), 0, 3);
}

void WebDevice::showNotice(const std::string& text) {
    // Has its own element, so a toast does not replace it; a further notice replaces the text and
    // restarts the 12 seconds.
    ml_dev_overlay("mainline-notice", Translator::current().display(text).c_str(), 2, 12);
}

void WebDevice::quitApp() {
    if (quitting_) return;
    // Set before the callback, so a quitApp() made from within onQuit returns at once; it is never
    // reset.
    quitting_ = true;
    if (onQuit) onQuit();
}

}  // namespace ml
