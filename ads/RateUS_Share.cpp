#include "ads/RateUS_Share.h"

#include <cstdio>

#include "platform/Runtime.h"
#include "state/SaveKeys.h"

#ifndef MAINLINE_APP_DETAILS_URL
#define MAINLINE_APP_DETAILS_URL "https://play.example.com/store/apps/details?id="
#endif
#ifndef MAINLINE_DEVELOPER_URL
#define MAINLINE_DEVELOPER_URL "https://play.example.com/store/apps/developer?id="
#endif

namespace ml {

namespace {
// The company name goes into a query value: keep unreserved characters, encode the rest.
std::string queryEncode(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

std::string RateUS_Share::appDetailsUrl() { return MAINLINE_APP_DETAILS_URL; }
std::string RateUS_Share::developerUrl() { return MAINLINE_DEVELOPER_URL; }

std::string RateUS_Share::shareTextFor(const std::string& productName, const std::string& packageId) {
    return "Download " + productName + " from " + appDetailsUrl() + packageId + "&hl=en";
}

void RateUS_Share::User_RateUS_Click() {
    runtime().device().openUrl(appDetailsUrl() + runtime().device().packageId());
    runtime().store().setInt(SaveKeys::kRateClick, 1);
}

void RateUS_Share::User_Share_TextURL() { shareApp(); }

void RateUS_Share::shareApp() {
    // Android's ACTION_SEND with a "text/plain" extra; the device service is the
    // share sheet where there is one, the clipboard otherwise.
    DeviceServices& device = runtime().device();
    device.shareText("", shareTextFor(device.productName(), device.packageId()));
}

void RateUS_Share::User_MoreGame_Click() {
    runtime().device().openUrl(developerUrl() + queryEncode(runtime().device().companyName()));
}

}  // namespace ml
