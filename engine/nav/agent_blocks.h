// Memory for navigation agents, side by side in large blocks in the order they are made, instead
// of one heap allocation each wherever the heap has room. The navigation step walks every agent
// in creation order once a frame; packed, that walk reads memory in sequence rather than one
// scattered object after another. A freed place is given to the next agent made. Blocks are kept
// for the whole process, past the destruction of statics. Main thread only.
#pragma once

#include <cstddef>

namespace engine::AgentBlocks {

// A place of `size` bytes (at most kPlaceSize, aligned for any type).
void* Take(size_t size);
void Give(void* place);

inline constexpr size_t kPlaceSize = 128;

}  // namespace engine::AgentBlocks
