// The layout audit: what a player would see as broken in the UI laid out now, as one line per
// fault. It looks at the texts and controls of every enabled root canvas (and the boxes that
// hold them: a graphic with a text or control inside) and reports each one that leaves the
// screen or the safe area, each text that wraps or spills out of its rectangle, and each pair
// that crosses within one top-level part of a canvas (a screen under the UI root, the card of an
// overlay). Parts stacked over one another (a popup over its screen) are separate parts, and a
// thing and what it holds never count as crossing. Backgrounds (ScreenBleed) and invisible or
// empty graphics are left out. For the layout checks and the web page's tests; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/safe_area.h"

namespace engine::Ui {

// Runs a fresh layout pass. Lengths below a pixel are not faults. The safe area is the screen
// less `insets` (pixels): by default the ones the UI was given, or those a test knows the
// device to have.
std::vector<std::string> AuditLayout();
std::vector<std::string> AuditLayout(SafeInsets insets);

}  // namespace engine::Ui
