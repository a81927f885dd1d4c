/*
 * Passes pictures through two slots: request() fills the pending one, take() empties it, and
 * developed() fills the latest one, which share() reads. An empty PNG leaves the earlier picture
 * in place.
 */
#include "platform/PhotoDesk.h"

#include "platform/Device.h"
#include "platform/EventLog.h"

namespace ml {

void PhotoDesk::request(Request r) {
    // A save already asked for survives a later request that has save off.
    if (pending_) r.save = r.save || pending_->save;
    pending_ = r;
    events_.emit("photo", {{"action", "asked"}, {"save", r.save}});
}

std::optional<PhotoDesk::Request> PhotoDesk::take() {
    auto r = pending_;
    pending_.reset();
    return r;
}

void PhotoDesk::developed(const std::string& png, Request r) {
    events_.emit("photo", {{"action", png.empty() ? "failed" : "taken"}, {"bytes", png.size()}});
    if (png.empty()) return;
    latest_ = png;
    if (r.save) device_.savePhoto(png, "", "");
}

void PhotoDesk::share(const std::string& subject, const std::string& text) {
    if (latest_.empty())
        device_.shareText(subject, text);
    else
        device_.savePhoto(latest_, subject, text);
}

}  // namespace ml
