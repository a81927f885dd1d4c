/*
 * Moves the player's train and runs its sound from the shared GameManager state. Each frame update
 * sets reach and sound from the speed, asks RouteTable which array applies, then moves, steers and
 * perhaps advances currentPoint. That one index serves all eight arrays, so a turn continues at
 * the same index in the new array.
 */
#include "motion/TrainScript.h"

#include "motion/WaypointStep.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"

namespace ml {

// A faster train covers more ground per frame, so its reach grows: at 160 a 0.1 s frame moves it 8
// units, equal to the reach.
float TrainScript::reachDistanceFor(int s) {
    if (s >= 160) return 8;
    if (s >= 140) return 7;
    if (s >= 120) return 6;
    if (s >= 70) return 5;
    return 3;
}

float TrainScript::pitchFor(int s) {
    // The cast keeps the fraction: 25 gives 0.5, where integer division would give 0.
    return s > 50 ? 1.0f : static_cast<float>(s) / 50.0f;
}

std::vector<Ref<GameObject>>& TrainScript::waypoints(TrainPath which) {
    switch (which) {
        case TrainPath::path:
            return path;
        case TrainPath::firstRightPath:
            return firstRightPath;
        case TrainPath::firstLeftPath:
            return firstLeftPath;
        case TrainPath::secondRightPath:
            return secondRightPath;
        case TrainPath::secondLeftPath:
            return secondLeftPath;
        case TrainPath::thirdLeftPath:
            return thirdLeftPath;
        case TrainPath::thirdRightPath:
            return thirdRightPath;
        case TrainPath::fourthRightPath:
            return fourthRightPath;
    }
    return path;
}

void TrainScript::start() {
    GameManager::isGamePause = false;
}

void TrainScript::runningSound(int s) {
    AudioSource* sound = trainSound.get();
    if (sound) sound->setPitch(pitchFor(s));
    const bool halted = GameManager::isGamePause || GameManager::isGameOver;
    // isSoundOn lets play run once per start instead of every frame. A pause clears it below, so
    // the sound starts again once the pause ends with the train moving.
    if (s >= 1 && !isSoundOn && GameManager::isSoundOnOff() && !halted) {
        isSoundOn = true;
        if (sound) sound->play();
    } else if (s == 0 && isSoundOn && GameManager::isSoundOnOff()) {
        isSoundOn = false;
        if (sound) sound->stop();
    } else if (halted) {
        isSoundOn = false;
        if (sound) sound->stop();
    }
}

void TrainScript::update() {
    const int s = GameManager::speed;
    reachDistance = reachDistanceFor(s);
    runningSound(s);
    // Comes after runningSound so that game over still silences the train.
    if (GameManager::isGameOver) return;

    RouteChoice choice = RouteTable::select(totalTurns, TurnFlags::current(), currentPoint, path.size());
    if (choice.kind == RouteChoice::Kind::Nothing) return;

    // Zero is within any reach, so a NoMatch choice advances the index below without moving the
    // train.
    float d = 0;
    if (choice.kind == RouteChoice::Kind::Follow) {
        auto& arr = waypoints(choice.path);
        // An alternative shorter than path: stand without advancing, so that
        // the next turn (or a fixed scene) can still carry the train on.
        if (static_cast<std::size_t>(currentPoint) >= arr.size()) return;
        // A waypoint object that is gone counts as reached (d stays 0).
        if (GameObject* w = arr[static_cast<std::size_t>(currentPoint)].get()) {
            Vec3 target = w->transform().position();
            d = WaypointStep::moveToward(gameObject(), target,
                                         runtime().time().deltaTime * static_cast<float>(s) * 0.5f);
            if (Look_Obj)
                steer(choice.path);
            else
                transform().lookAt(target);
        }
    }
    // d dates from before this frame's move: at speed 100 the reach is 5, so a measured 5.2 keeps
    // the index even if the move ends closer.
    if (d <= reachDistance) ++currentPoint;
}

void TrainScript::steer(TrainPath which) {
    switch (which) {
        case TrainPath::path:
            M_path();
            break;
        case TrainPath::firstRightPath:
            M_firstRightPath();
            break;
        case TrainPath::firstLeftPath:
            M_firstLeftPath();
            break;
        case TrainPath::secondRightPath:
            M_secondRightPath();
            break;
        case TrainPath::secondLeftPath:
            M_secondLeftPath();
            break;
        case TrainPath::thirdLeftPath:
            M_thirdLeftPath();
            break;
        case TrainPath::thirdRightPath:
            M_thirdRightPath();
            break;
        case TrainPath::fourthRightPath:
            M_fourthRightPath();
            break;
    }
}

void TrainScript::steerAlong(const std::vector<Ref<GameObject>>& arr) {
    // The M_ methods are public and can be called without update's checks, hence the repeated
    // bounds test.
    if (!Look_Obj || currentPoint < 0 || static_cast<std::size_t>(currentPoint) >= arr.size()) return;
    GameObject* w = arr[static_cast<std::size_t>(currentPoint)].get();
    if (!w) return;
    // At speed 0 the swing is off; otherwise a standing train would keep turning on the spot.
    WaypointStep::steer(gameObject(), Look_Obj, w->transform().position(), runtime().time().deltaTime * TurnSpeed,
                        GameManager::speed >= 1);
}

}  // namespace ml
