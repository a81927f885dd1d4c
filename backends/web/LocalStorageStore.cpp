#include "backends/web/LocalStorageStore.h"
#include "backends/web/StoredText.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

// Every item of the prefix as a JSON object {key without prefix: encoded value},
// or null when localStorage cannot be used. Caller frees.
EM_JS(char*, ml_ls_load_all, (const char* prefix), {
    var p = UTF8ToString(prefix);
    var out = {};
    try {
        // Merely reading window.localStorage can throw where site data is blocked, so the access
        // itself has to sit inside the try.
        var ls = window.localStorage;
        for (var i = 0; i < ls.length; i++) {
            // key(i) gives null if another tab removed items during the loop. With the prefix
            // "mainline:", an item "mainline:volume" is returned under the key "volume"; items of
            // other prefixes are left out.
            var k = ls.key(i);
            if (k !== null && k.indexOf(p) === 0) out[k.substring(p.length)] = ls.getItem(k);
        }
    } catch (e) {
        // Null, not an empty object, marks unusable storage: a first visit yields {} and still
        // counts as durable.
        out = null;
    }
    var text = JSON.stringify(out);
    var n = lengthBytesUTF8(text) + 1;
    var mem = _malloc(n);
    stringToUTF8(text, mem, n);
    return mem;
});

// 1 when the item was stored, 0 when the browser refused it for want of space, -1 when
// it refused it otherwise (storage blocked), 2 when another tab plays now (index.html): a
// tab that lost the lock writes nothing more from its copy.
EM_JS(int, ml_ls_set, (const char* key, const char* value), {
    if (typeof window !== "undefined" && window.mainlineTab && !window.mainlineTab.holds) return 2;
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        var full = e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" || e.code === 22);
        return full ? 0 : -1;
    }
});

// Ask the browser to keep our storage under pressure (best effort, asynchronous).
EM_JS(void, ml_ls_request_persist, (), {
    try {
        // Asks only if storage is not persistent yet. The answer arrives long after this call
        // returned, so it is left on Module; a rejected promise is swallowed and leaves that field
        // unset.
        if (navigator.storage && navigator.storage.persist) {
            navigator.storage.persisted().then(function(already) {
                if (!already) return navigator.storage.persist();
                return true;
            }).then(function(granted) { Module.mainlineStoragePersisted = !!granted; }, function() {});
        }
    } catch (e) {
    }
});

}  // namespace

namespace ml {

std::string LocalStorageStore::encode(const StoredValue& v) { return StoredText::encode(v); }

std::optional<StoredValue> LocalStorageStore::decode(const std::string& text) { return StoredText::decode(text); }

LocalStorageStore::LocalStorageStore(std::string prefix, LogFn log) : prefix_(std::move(prefix)), log_(std::move(log)) {
    char* raw = ml_ls_load_all(prefix_.c_str());
    std::string text = raw ? raw : "null";
    std::free(raw);
    // With exceptions switched off, unreadable text gives a discarded value, which is not an
    // object and so takes the same path as "null".
    nlohmann::json all = nlohmann::json::parse(text, nullptr, false);
    if (!all.is_object()) {
        say("Saved progress: this browser does not allow the page to store data (localStorage is unavailable); "
            "progress lasts only until the page is closed. Allow site data for this address to keep it.");
        reportProblem("blocked", "this browser does not let the game store data",
                      "Progress cannot be saved on this device: this browser does not let the game store data "
                      "(site data is blocked or switched off).\nAllow site data for this address to keep your "
                      "progress; until then it lasts only until the page is closed.");
        return;
    }
    // Set only once the load has worked; after the return above it stays false and persist() never
    // calls the browser.
    durable_ = true;
    for (auto it = all.begin(); it != all.end(); ++it) {
        // An item removed between key() and getItem() arrives as a JSON null and is skipped here.
        if (!it.value().is_string()) continue;
        auto v = decode(it.value().get<std::string>());
        if (!v) {
            // Kept as it is in localStorage until the game writes the key again.
            say("Saved progress: the value of '" + it.key() + "' (item '" + prefix_ + it.key() +
                "') is not in the i:/f:/s: form and is ignored; the key reads as unset.");
            continue;
        }
        load(it.key(), std::move(*v));
    }
    ml_ls_request_persist();
}

void LocalStorageStore::persist(const std::string& key, const StoredValue& value) {
    if (!durable_) return;
    std::string item = prefix_ + key;
    std::string encoded = encode(value);
    const int stored = ml_ls_set(item.c_str(), encoded.c_str());
    refused_ = stored != 1;
    if (!refused_ || stored == 2) return;  // another tab plays: the page says so
    if (stored == 0)
        reportProblem("full", "the browser's storage for this site is full",
                      "Progress cannot be saved on this device: the browser's storage for this site is full.\nFree "
                      "site data for this address to keep your progress; until then it lasts only until the page "
                      "is closed.");
    else
        reportProblem("blocked", "this browser does not let the game store data",
                      "Progress cannot be saved on this device: this browser does not let the game store data "
                      "(site data is blocked or switched off).\nAllow site data for this address to keep your "
                      "progress; until then it lasts only until the page is closed.");
    if (!warnedFull_) {
        warnedFull_ = true;
        say("Saved progress: the browser refused to store '" + key +
            "' (storage full or blocked); the value lasts only this visit. Free site data for this address.");
    }
}

}  // namespace ml
