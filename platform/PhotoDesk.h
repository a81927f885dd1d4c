#pragma once
// Pictures of the game's own view. A scene asks for one; the front end that draws takes it
// from the frame it has just drawn, without the UI, and hands the PNG back; the desk keeps
// the latest (the share key of the completion panel offers it) and, when asked, has the
// device save it. A run that draws nothing (headless) takes no picture: the request waits.
#include <optional>
#include <string>

namespace ml {

class DeviceServices;
class EventLog;

class PhotoDesk {
public:
    struct Request {
        bool save = true;  // false: only kept, to be shared later
    };
    PhotoDesk(DeviceServices& device, EventLog& events) : device_(device), events_(events) {}

    // A scene: the picture of this frame. A second ask before it is taken joins the first.
    void request(Request r);
    // The front end, after drawing a frame: the request to fulfil, if any.
    std::optional<Request> take();
    // The front end: the picture of that frame (empty: it could not be made).
    void developed(const std::string& png, Request r);

    bool pending() const { return pending_.has_value(); }
    const std::string& latest() const { return latest_; }
    // Shares the latest picture with `text` where there is one, otherwise the text alone.
    void share(const std::string& subject, const std::string& text);

private:
    DeviceServices& device_;
    EventLog& events_;
    std::optional<Request> pending_;
    std::string latest_;
};

}  // namespace ml
