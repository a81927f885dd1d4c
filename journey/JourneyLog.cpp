/*
 * Builds the debrief record of a journey while it is driven and turns it into lines of text. Each
 * frame update() adds the distance run and, while the clock runs, looks for new turns, stands at
 * red signals and the next accuracy sample. Penalties, station stops and the end arrive through
 * static calls, which go to the shared instance and do nothing without one. A signal or station
 * entry is added when the wait begins and gets its length when the wait is closed. After noteEnd()
 * the entries and samples no longer change.
 */
#include "journey/JourneyLog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "journey/GamePlayManager.h"
#include "motion/AITrainScript.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"

namespace ml {

namespace {

// A train standing this close behind a red signal is held by it (metres).
constexpr float kHeldRange = 300;

std::string clockText(int seconds) {
    return GamePlayManager::clockText(seconds);
}

std::string kmText(float km) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f km", static_cast<double>(km));
    return buf;
}

// Adding 0.5 before the cast rounds to the nearest second, which holds for lengths of zero or
// more: 12.4 gives 12 and 12.5 gives 13.
std::string secondsText(double s) {
    return std::to_string(static_cast<long long>(s + 0.5)) + " s";
}

// The failure texts carry size markup ("2<size=25>nd</size>"): the debrief shows plain words.
std::string plain(const std::string& text) {
    std::string out;
    bool tag = false;
    // The order of the three checks drops both brackets: '<' switches copying off before its own
    // turn, '>' switches it on only after. "2<size=25>nd</size>" becomes "2nd"; a '<' that is
    // never closed drops the rest of the text.
    for (char c : text) {
        if (c == '<') tag = true;
        if (!tag) out += c;
        if (c == '>') tag = false;
    }
    return out;
}

struct Turn {
    bool* flag;
    const char* words;
};
// The row number of a flag is also its bit in turns_, so the table must not outgrow the bits of an
// unsigned. Pointers are kept so that each check reads the flag's current value.
const Turn kTurns[] = {
    {&GameManager::isFirstRightTurn, "took the first right turn"},
    {&GameManager::isSecondRightTurn, "took the second right turn"},
    {&GameManager::isThridRightTurn, "took the third right turn"},
    {&GameManager::isFourthRightTurn, "took the fourth right turn"},
    {&GameManager::isFirstLeftTurn, "took the first left turn"},
    {&GameManager::isSecondLeftTurn, "took the second left turn"},
    {&GameManager::isThirdLeftTurn, "took the third left turn"},
    {&GameManager::isFourthLeftTurn, "took the fourth left turn"},
};

}  // namespace

void JourneyLog::awake() {
    // The first log to wake keeps the instance; onDestroy() clears it only if it is this one, so a
    // second log going away leaves the first in place.
    if (!instance) instance = this;
}

void JourneyLog::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void JourneyLog::start() {
    train_ = runtime().findAny("Train");
    // Without this the first update() would count the distance from the origin to the train as
    // distance run.
    if (train_) lastPos_ = train_->transform().position();
    // Turns already set when the journey starts were not taken in it.
    turns_ = 0;
    for (std::size_t i = 0; i < std::size(kTurns); ++i)
        if (*kTurns[i].flag) turns_ |= 1u << i;
}

// Elapsed seconds from the countdown: a timer of 90 with secTimer at 60 gives 30. Before the train
// has started, or with no controller, it is 0.
int JourneyLog::clock() const {
    GamePlayManager* gp = GamePlayManager::instance.get();
    if (!gp || !gp->isTrainStart) return 0;
    return gp->timer - gp->secTimer;
}

bool JourneyLog::running() const {
    GamePlayManager* gp = GamePlayManager::instance.get();
    return gp && gp->isTrainStart && !ending_.ended;
}

// Stamps the entry with the present clock and distance. The returned reference lasts only until
// the next add(), which may move the vector's storage; open waits are therefore remembered by
// index.
JourneyLog::Entry& JourneyLog::add(Kind kind, std::string what) {
    Entry e;
    e.kind = kind;
    e.clock = clock();
    e.km = km();
    e.what = std::move(what);
    entries_.push_back(std::move(e));
    return entries_.back();
}

void JourneyLog::update() {
    if (ending_.ended) return;
    // Sums the steps from frame to frame, so a curve counts with its full length. This comes
    // before the running() check and so includes movement made before the clock starts.
    if (train_) {
        Vec3 p = train_->transform().position();
        metres_ += distance(p, lastPos_);
        lastPos_ = p;
    }
    if (!running()) return;
    const double now = runtime().time().time;
    watchTurns();
    if (stationEntry_ >= 0 && GameManager::speed > 0) closeStation(now);
    watchSignals(now);
    sample(runtime().time().deltaTime);
}

void JourneyLog::watchTurns() {
    for (std::size_t i = 0; i < std::size(kTurns); ++i) {
        unsigned bit = 1u << i;
        // A bit stays set once its flag has been seen, so a flag that is cleared and raised again
        // gives no second entry.
        if (*kTurns[i].flag && !(turns_ & bit)) add(Kind::Turn, kTurns[i].words);
        if (*kTurns[i].flag) turns_ |= bit;
    }
}

// A stand is the train at rest, outside a station stop, with a red signal of a computer
// train's line ahead of it; it lasts until that signal clears or the train moves on.
void JourneyLog::watchSignals(double now) {
    // With a stand open, this only waits for its end; a new stand can be found on the next frame
    // at the earliest.
    if (signalEntry_ >= 0) {
        bool cleared = !heldBy_ || heldBy_->activeSelf();
        if (cleared || GameManager::speed > 0) closeSignal(now);
        return;
    }
    GamePlayManager* gp = GamePlayManager::instance.get();
    // An open station entry blocks this search, so time at a platform is not counted as a signal
    // stand as well.
    if (!gp || !train_ || GameManager::speed != 0 || stationEntry_ >= 0) return;
    const Vec3 at = train_->transform().position();
    const Vec3 ahead = train_->transform().forward();
    for (auto& t : gp->totalAITrain) {
        AITrainScript* ai = t ? t->getComponent<AITrainScript>() : nullptr;
        GameObject* green = ai ? ai->greenLight.get() : nullptr;
        if (!green || green->activeSelf()) continue;
        Vec3 to = green->transform().position() - at;
        // The dot product is positive only for a point in front of the train. A signal 120 m ahead
        // holds it, one 120 m behind or 310 m ahead does not. The first match in the list is
        // taken, which need not be the nearest.
        if (dot(to, ahead) <= 0 || length(to) > kHeldRange) continue;
        heldBy_ = green;
        signalSince_ = now;
        add(Kind::Signal, "held at a red signal");
        signalEntry_ = static_cast<int>(entries_.size()) - 1;
        return;
    }
}

void JourneyLog::closeSignal(double now) {
    if (signalEntry_ < 0) return;
    entries_[static_cast<std::size_t>(signalEntry_)].seconds = now - signalSince_;
    signalEntry_ = -1;
    heldBy_.reset();
}

void JourneyLog::closeStation(double now) {
    if (stationEntry_ < 0) return;
    entries_[static_cast<std::size_t>(stationEntry_)].seconds = now - stationSince_;
    stationEntry_ = -1;
}

void JourneyLog::sample(float dt) {
    // The first call stores the accuracy at the start, without waiting for an interval.
    if (!sampledStart_) {
        samples_.push_back(GameManager::accuracy);
        sampledStart_ = true;
        return;
    }
    sinceSample_ += dt;
    if (sinceSample_ < sampleEvery_) return;
    // Subtracting the interval instead of setting zero carries the surplus of a long frame over,
    // so the sampling does not drift.
    sinceSample_ -= sampleEvery_;
    samples_.push_back(GameManager::accuracy);
    // At 256 samples the even positions stay, which leaves 128, and the interval goes from 1 s to
    // 2 s, then 4 s and so on. Memory stays bounded however long the journey is, and the first
    // sample is always kept.
    if (samples_.size() >= kMaxSamples) {
        std::vector<int> half;
        for (std::size_t i = 0; i < samples_.size(); i += 2) half.push_back(samples_[i]);
        samples_ = std::move(half);
        sampleEvery_ *= 2;
    }
}

void JourneyLog::notePenalty(int before, int after) {
    JourneyLog* log = instance.get();
    if (!log || log->ending_.ended) return;
    // The check looks at the limit first, then at the minimum: a second penalty in the same
    // check is the minimum's.
    const bool over = GameManager::speed > GameManager::speedLimit;
    const bool under = GameManager::speed < GameManager::speedLimit_Min;
    const double now = log->runtime().time().time;
    // Both conditions can hold at once when the minimum lies above the limit: at speed 45 with
    // limit 40 and minimum 50, the first penalty is put down to the limit and the second to the
    // minimum. Comparing the times for equality relies on both calls reading the same frame time.
    const bool second = !log->entries_.empty() && log->entries_.back().kind == Kind::Penalty &&
                        log->lastPenaltyAt_ == now && log->lastPenaltyOver_;
    std::string what;
    if (over && !(second && under))
        what = "over the " + std::to_string(GameManager::speedLimit) + " limit";
    else if (under)
        what = "under the " + std::to_string(GameManager::speedLimit_Min) + " minimum";
    else
        what = "penalty";
    log->lastPenaltyAt_ = now;
    log->lastPenaltyOver_ = over && !(second && under);
    Entry& e = log->add(Kind::Penalty, std::move(what));
    e.points = before - after;
}

void JourneyLog::noteStationStop() {
    JourneyLog* log = instance.get();
    if (!log || log->ending_.ended) return;
    const double now = log->runtime().time().time;
    // A stop ends any open wait first, since each kind has just one index to remember its open
    // entry.
    log->closeSignal(now);
    log->closeStation(now);
    log->stationSince_ = now;
    log->add(Kind::Station, "station stop");
    log->stationEntry_ = static_cast<int>(log->entries_.size()) - 1;
}

void JourneyLog::noteEnd(bool completed, const std::string& message) {
    JourneyLog* log = instance.get();
    if (!log || log->ending_.ended) return;
    const double now = log->runtime().time().time;
    // The waits must be closed before the ending is marked, because update() returns at once
    // afterwards and would leave their lengths at 0.
    log->closeSignal(now);
    log->closeStation(now);
    // This extra sample ignores the interval, so the last sample is the final accuracy, which
    // lines() prints for a completed journey.
    if (log->sampledStart_) log->samples_.push_back(GameManager::accuracy);
    Ending& e = log->ending_;
    e.ended = true;
    e.completed = completed;
    e.message = plain(message);
    e.clock = log->clock();
    GamePlayManager* gp = GamePlayManager::instance.get();
    // A countdown that has run below zero counts as 0 left; if the train never started, the whole
    // timer is left.
    e.secondsLeft = gp && gp->isTrainStart ? std::max(gp->secTimer, 0) : (gp ? gp->timer : 0);
    GameObject* end = log->runtime().findAny("TrainEndPoint");
    if (end && log->train_)
        e.kmToGo = distance(end->transform().position(), log->train_->transform().position()) / 1000.0f;
}

std::vector<std::string> JourneyLog::lines() const {
    std::vector<std::string> out;
    auto place = [](const Entry& e) { return clockText(e.clock) + " at " + kmText(e.km) + ": "; };
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        switch (e.kind) {
            case Kind::Penalty: {
                // A run of the same penalty, one check after another, is one line.
                std::size_t j = i;
                int points = e.points;
                // Only neighbours with the same text are joined, so a turn or stop in between
                // starts a new line. Three penalties of 2 points give "3 times" and "-6", with the
                // clock and place of the first.
                while (j + 1 < entries_.size() && entries_[j + 1].kind == Kind::Penalty &&
                       entries_[j + 1].what == e.what) {
                    ++j;
                    points += entries_[j].points;
                }
                std::string line = place(e) + e.what;
                if (j > i) line += " " + std::to_string(j - i + 1) + " times until " + clockText(entries_[j].clock);
                out.push_back(line + ", -" + std::to_string(points));
                i = j;
                break;
            }
            case Kind::Signal:
                out.push_back(place(e) + e.what + " for " + secondsText(e.seconds));
                break;
            case Kind::Station:
                out.push_back(place(e) + e.what + ", dwell " + secondsText(e.seconds));
                break;
            case Kind::Turn:
                out.push_back(place(e) + e.what);
                break;
        }
    }
    if (ending_.ended) {
        std::string line;
        if (ending_.completed) {
            line = "Arrived at " + clockText(ending_.clock) + " with " + clockText(ending_.secondsLeft) +
                   " left, accuracy " + std::to_string(samples_.empty() ? GameManager::accuracy : samples_.back());
        } else {
            line =
                (ending_.message.empty() ? std::string("Ended") : ending_.message) + " at " + clockText(ending_.clock);
            if (ending_.secondsLeft > 0) line += " with " + clockText(ending_.secondsLeft) + " left";
            // kmToGo stays at -1 when the end point or the train was not found, and the distance
            // is then left out.
            if (ending_.kmToGo >= 0) line += ", " + kmText(ending_.kmToGo) + " short of the end";
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace ml
