#include "support/kill_trial.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testing_support {

void Announce(int announce, int32_t value) {
    if (::write(announce, &value, sizeof value) != sizeof value) {
        ::_exit(3);
    }
}

std::vector<int32_t> RunAndKill(const std::function<void(int announce)>& work,
                                std::chrono::microseconds delay) {
    std::vector<int32_t> announced;
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe for the child";
        return announced;
    }
    pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "could not fork the child";
        ::close(fds[0]);
        ::close(fds[1]);
        return announced;
    }
    if (child == 0) {
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // The delay counts from the child's first announcement, so that a slow start (a loaded
    // machine, a sanitizer build) does not use it up before the work begins.
    int32_t value = 0;
    if (::read(fds[0], &value, sizeof value) == sizeof value) {
        announced.push_back(value);
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
        announced.push_back(value);
    }
    ::close(fds[0]);
    return announced;
}

}  // namespace testing_support
