/*
 * Turns each device request into state that a test can read afterwards, plus a "device" event
 * whose "call" field names the request. Photo and share requests leave only the event. Lists grow
 * in call order and are not cleared here.
 */
#include "backends/null/HeadlessDevice.h"

namespace ml {

void HeadlessDevice::emit(const std::string& kind, const EventLog::Json& fields) {
    // Without a log from setEvents() the event is dropped, but callers have already updated their
    // fields.
    if (log_) log_->emit(kind, fields);
}

void HeadlessDevice::keepScreenAwake(bool on) {
    screenAwake = on;
    emit("device", {{"call", "keepScreenAwake"}, {"on", on}});
}

void HeadlessDevice::openUrl(const std::string& url) {
    bool allowed = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (allowed) opened.push_back(url);
    emit("device", {{"call", "openUrl"}, {"url", url}, {"allowed", allowed}});
}

void HeadlessDevice::savePhoto(const std::string& png, const std::string& subject, const std::string& text) {
    // Logs the picture's size, not its bytes.
    emit("device", {{"call", "savePhoto"}, {"bytes", png.size()}, {"subject", subject}, {"text", text}});
}

void HeadlessDevice::shareText(const std::string& subject, const std::string& text) {
    emit("device", {{"call", "shareText"}, {"subject", subject}, {"text", text}});
}

void HeadlessDevice::showProgressDialog(const std::string& title, const std::string& message) {
    // An untitled dialog is recorded by its message, because an empty field means none is shown.
    progressDialog = title.empty() ? message : title;
    emit("device", {{"call", "showProgressDialog"}, {"title", title}, {"message", message}});
}

void HeadlessDevice::hideProgressDialog() {
    progressDialog.clear();
    emit("device", {{"call", "hideProgressDialog"}});
}

void HeadlessDevice::showNotice(const std::string& text) {
    notices.push_back(text);
    emit("device", {{"call", "showNotice"}, {"text", text}});
}

void HeadlessDevice::showToast(const std::string& text) {
    toasts.push_back(text);
    emit("device", {{"call", "showToast"}, {"text", text}});
}

void HeadlessDevice::vibrate(const std::vector<int>& pattern) {
    vibrations.push_back(pattern);
    emit("device", {{"call", "vibrate"}, {"pattern", pattern}});
}

void HeadlessDevice::quitApp() {
    quitCalled = true;
    emit("device", {{"call", "quitApp"}});
}

}  // namespace ml
