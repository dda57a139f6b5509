// A working folder of one's own for a thread. The model looks up some of
// its inputs in the working folder (the yearly parameter files, by their
// fixed names) and names its files relative to it, so a run must be made
// in its site's folder. On Linux a thread can stop sharing the working
// folder with the rest of its process (unshare(CLONE_FS)); the threads of
// pointvesk-sites each run one site that way, in a thread made for it, so
// that the caller's working folder never changes.
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <thread>
#include <unistd.h>

#include "sites/own_folder.h"

#include "base/message.h"

int run_in_folder(const std::string& folder, const std::function<int()>& fn)
{
    int rc = -1;
    std::string messages;
    // The new thread prints into the caller's channel: its messages are
    // collected and handed over when it ends.
    std::thread t([&]() {
        message_capture capture(&messages);
        if (unshare(CLONE_FS) != 0) return;
        if (chdir(folder.c_str()) != 0) {
            msg_printf("Error: cannot work in the folder %s (%s)\n", folder.c_str(), std::strerror(errno));
            rc = 1;
            return;
        }
        rc = fn();
    });
    t.join();
    if (!messages.empty()) msg_printf("%s", messages.c_str());
    return rc;
}

bool private_folders_available()
{
    return run_in_folder("/", [] { return 0; }) == 0;
}
