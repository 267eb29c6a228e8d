// Makes the development scenes work: the component types of the Gallery and the Sandbox (gallery
// pages and their wiring, the test scene starter, the frame-rate display) and the reset of their
// statics. Idempotent; called after InstallGame by the desktop and headless app, the tests and the
// fuzzers, never by the player's web page, which ships without these scenes.
#pragma once

namespace inkhold {

void InstallDev();

}  // namespace inkhold
