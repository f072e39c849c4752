/*
 * Starts every child before waiting for any, so the bodies overlap, then reaps each one and
 * combines their exit statuses.
 */
#include "tests/support/ChildProcesses.h"

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

bool RunInChildProcesses(int count, const std::function<int(int child)>& body)
{
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = fork();
        if (child == 0)
            _exit(body(i));
        children.push_back(child);
    }
    bool allEnded = true;
    for (pid_t child : children) {
        int status = 0;
        // waitpid stands first in the condition, so a child is reaped even after an earlier one
        // failed.
        allEnded = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && allEnded;
    }
    return allEnded;
}
