#pragma once
// The game's side of the web page: browser events that reach the runtime, and
// a small read-only hook for the browser tests.
//
//   touches on the canvas      several PointerEvents, one id per finger (ids from 100,
//                              so they never meet the mouse buttons of the window)
//   the device back gesture    Key::Back held for one frame (history/popstate)
//   page hidden / shown        Runtime::applicationPause(true / false); a hidden page's sound
//                              is suspended until it shows again
//   phone turned upright / back  the same pause as hidden / shown (the page covers the game
//                              with its "turn your phone" screen)
//   WebGL context lost / restored  the game pauses while it is lost, and the handler given
//                              to onGraphicsContext makes the GPU objects again on restore
//   page closed (pagehide)     Runtime::applicationQuit(); a page kept in the
//                              back-forward cache only pauses, as it may come back
//
// Test hook, on the Emscripten module object:
//   Module.mainline.state()       {scene, frame, timeScale, labels:[{name,text}], widgets:[names]}
//   Module.mainline.rect(name)    {x,y,w,h} of the named widget in CSS pixels of the page, or null
//   Module.mainline.setting(key)  {type, value} of a saved setting, or null
//   Module.mainline.watchEvents() / events()  the event log's lines since the last call
//                                 (watched from the start when the address has ?events)
//   Module.mainline.firstFrameMs  performance.now() when the first frame was drawn
//   Module.mainline.fastForward(n)  from then on each animation frame plays n frames of a
//                                 fixed 1/30 s, drawing only the last (0: back to real time),
//                                 so that a test drives a whole journey on the game's clock
//   window.mainlineTest = {drawsPerSecond: n}  set by the browser tests before the page loads:
//                                 every frame is still played, but at most n a second are drawn
//                                 (0 or absent: all of them), so that a test waiting on the game
//                                 spends no CPU on pictures that nobody looks at
//
// Flags in the page's address: ?events (watch the event log from the start),
// ?autopilot (the autopilot drives every journey, as the desktop's --autopilot).
#include <functional>
#include <string>

namespace ml {

class Runtime;

class WebPage {
public:
    // Installs the listeners (once) and routes them to this runtime.
    static void attach(Runtime& runtime);
    static void detach();
    // Called with true when the canvas's WebGL context is lost, false when it is back.
    static void onGraphicsContext(std::function<void(bool lost)> handler);
    // Whether the page's address carries ?flag (or &flag).
    static bool addressHas(const char* flag);
    // Keeps the runtime's event log for the test hook (Module.mainline.events()).
    static void watchEvents(bool on);
    // Frames per animation frame asked for by Module.mainline.fastForward(n); 0 for real time.
    static int fastForwardFrames();
    // The least time between drawn frames that the browser tests ask for (window.mainlineTest),
    // in ms; 0 when every frame is drawn.
    static double testDrawIntervalMs();

    // The front end calls this after every frame: releases a back key pressed
    // by the gesture and marks the first drawn frame.
    static void afterFrame();

    // Runtime::applicationQuit(), once per page, whichever way the game ends.
    static void runQuitSteps();

    // The game asked to quit: the page stops trapping the back gesture and says
    // that the game has ended (a tab cannot always close itself).
    static void showEnded(const std::string& text);

    // The test hook's answers (also used by the exported C functions).
    static std::string stateJson();
    static std::string widgetRectJson(const std::string& name);
};

}  // namespace ml
