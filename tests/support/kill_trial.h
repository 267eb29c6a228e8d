// Kill trials: work runs in a forked child that announces its progress as 32-bit integers through
// a pipe and is killed with SIGKILL at a random moment; the parent then checks what the child left
// on the disk. Main thread only; the delay runs on the system's steady clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace testing_support {

// Runs `work(announce)` in a child process (which must never return of itself: it is killed),
// waits for its first announcement, sleeps `delay` more and kills it. Answers every integer the
// child announced, in order; empty when it announced nothing. Fails the current test (and answers
// what it has) when the child could not be started or ended by itself.
std::vector<int32_t> RunAndKill(const std::function<void(int announce)>& work,
                                std::chrono::microseconds delay);

// For the child: writes one value to the pipe; ends the child when the parent is gone.
void Announce(int announce, int32_t value);

}  // namespace testing_support
