// The desktop host's stand-in for an advertisement: a full-screen UI overlay above everything,
// with a card saying what it is and counting down, that takes the pointer so nothing reaches the
// game underneath. Its objects live in the world (persistent: a scene load leaves it be) and are
// made and removed by the overlay itself; it counts real time, so it runs on at time scale 0.
#pragma once

#include <functional>

namespace engine {

class Object;

enum class AdKind { Interstitial, Reward };

// How an advertisement ended.
enum class AdEnd {
    Watched,   // its seconds ran out
    Closed,    // the player ended it early: a click anywhere on an interstitial, Skip on a reward
    TornDown,  // its objects left the world without it ending (a run reset, a Destroy from outside)
};

// Above any canvas the game uses, so the overlay draws on top and takes the pointer first.
inline constexpr int kAdOverlaySortingOrder = 30000;

// Shows an advertisement that closes itself after `seconds` of real time and returns the
// overlay's root (a root canvas). Its parts: "Backdrop", "Card" with "Title", "Countdown"
// ("Closes in 3…" / "Reward in 5…"), "Hint", and on rewards the button "Skip".
// `onEnd` runs exactly once, after the overlay has been marked for removal. With AdEnd::TornDown
// it runs while the world takes the overlay apart, so it must not touch the world.
Object& ShowAdOverlay(AdKind kind, double seconds, std::function<void(AdEnd)> onEnd);

}  // namespace engine
