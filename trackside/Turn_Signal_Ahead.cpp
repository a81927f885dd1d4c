/*
 * Sends a warning for each flag that is set, so one marker can raise several. A signal warning
 * with no green lamp assigned is sent as not lit.
 */
#include "trackside/Turn_Signal_Ahead.h"

#include "trackside/TrackContext.h"

namespace ml {

void Turn_Signal_Ahead::onTriggerEnter(GameObject& other) {
    if (!trackside::isPlayerTrain(other)) return;
    if (Signal)
        if (auto* gp = trackside::gamePlayOnAllScripts(runtime()))
            gp->Signal_Ahead(Green_Light && Green_Light->activeSelf());
    if (Turn_Left)
        if (auto* gp = trackside::gamePlayOnAllScripts(runtime())) gp->Turn_Left_Ahead();
    if (Turn_Right)
        if (auto* gp = trackside::gamePlayOnAllScripts(runtime())) gp->Turn_Right_Ahead();
}

}  // namespace ml
