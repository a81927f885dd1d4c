/*
 * Passes the marker's flags on to the HUD handler; with both set, the enter call comes first, then
 * the exit call.
 */
#include "trackside/Tunnel_Camera.h"

#include "trackside/TrackContext.h"

namespace ml {

void Tunnel_Camera::onTriggerEnter(GameObject& other) {
    if (!trackside::isPlayerTrain(other)) return;
    if (Tunnel_Enter)
        if (auto* h = trackside::hudOnAllScripts(runtime())) h->Camera_Tunnel_Enter();
    if (Tunnel_Exit)
        if (auto* h = trackside::hudOnAllScripts(runtime())) h->Camera_Tunnel_Exit();
}

}  // namespace ml
