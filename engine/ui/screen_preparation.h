// Screens drawn ahead of need. While a scene waits (the game's entry, say), the screen it will
// open next can be laid out from its templates, as copies outside the world of which nothing runs
// (no Created(), no Enabled(), no game code), and its draw list kept for the renderer, which makes
// what drawing it needs (the sprites' rasters) on that frame instead of the one that shows the
// screen. Nothing shown changes: the renderer only holds what it made until the real screen asks
// for it. The list is only a forecast: what the game changes when it opens the screen (a text, a
// hidden button) is drawn as usual. Main thread; kept until taken or until the run's reset.
#pragma once

#include <vector>

#include "engine/ui/draw_list.h"

namespace engine::Ui {

// Lays out `screenTemplate` stretched over a copy of `canvasTemplate` (whose root holds the root
// Canvas the screen opens on) at the screen's current size, its hidden objects shown, and keeps
// its draw list. False, logged, when the canvas template has no Canvas or a template cannot be
// copied.
bool PrepareScreen(const Object& canvasTemplate, const Object& screenTemplate);
// The draw lists kept since the last call, their items' `object` null (their trees are gone).
std::vector<UiDrawItem> TakeItemsToPrepare();
// Drops what was kept (part of the run's reset).
void ForgetScreensToPrepare();

}  // namespace engine::Ui
