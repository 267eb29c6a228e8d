// The scene tree overlay, a developer's tool of the desktop window: a panel above everything
// that lists the object under the pointer (pointer_pick.h) with its ancestors, children and
// their components' live fields (tree_text.h). It owns no scene object and changes nothing
// in the world: each frame it picks, writes its text and adds its draw items after the UI's
// (the renderer asks it at the Draw stage), so a game plays the same with it open or closed.
// While it follows the pointer the panel takes the half of the screen away from it (the bottom
// or top half of an upright screen, the right or left half of a wide one). Frozen, it keeps the
// object it showed and the place it had, and goes on showing the object's fields as they change,
// so that the pointer can go onto the panel to scroll it. Presses on the panel are the window's
// to keep from the game (Covers). The app owns it; main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/pointer_pick.h"
#include "engine/ui/tree_text.h"

namespace engine {

class TreeOverlay {
public:
    void Toggle();
    bool IsOpen() const { return open_; }
    // Holds the object shown and the panel where they are, or follows the pointer again.
    void ToggleFreeze();
    bool IsFrozen() const { return frozen_; }
    // By whole rows of the panel's text; positive goes down the list. Kept within the list.
    void Scroll(int rows);
    // Picks at this point (screen pixels) instead of the pointer's position, for a picture of
    // the overlay taken without a pointer.
    void FollowPoint(std::optional<Vec2> screenPixels) { fixedPoint_ = screenPixels; }

    // Whether the open panel covers this point of the screen, as last drawn.
    bool Covers(Vec2 screenPixels) const;

    // When open: picks (unless frozen), writes the panel's text for this screen and appends its
    // items to `items`, drawn after (over) everything in it.
    void AddDrawItems(std::vector<UiDrawItem>& items, int screenWidth, int screenHeight);

    // The panel's text as last written: the header lines, then the object's.
    const std::vector<TreeLine>& Lines() const { return lines_; }

private:
    enum class Side { Bottom, Top, Left, Right };
    void follow(Vec2 point, int screenWidth, int screenHeight);
    void writeLines();

    bool open_ = false;
    bool frozen_ = false;
    int scroll_ = 0;
    std::optional<Vec2> fixedPoint_;
    Ref<Object> shown_;
    PickedFrom shownFrom_ = PickedFrom::Nothing;
    Side side_ = Side::Bottom;
    UiRect panel_;  // screen pixels, origin bottom-left: the half of the screen on side_
    std::vector<TreeLine> lines_;
};

}  // namespace engine
