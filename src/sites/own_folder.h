// A working folder of its own for a thread.
#pragma once

#include <functional>
#include <string>

// Runs fn in a new thread whose working folder is `folder` and private to
// that thread (Linux: unshare(CLONE_FS)), so that runs in other threads keep
// theirs. The thread's messages reach the caller's channel. Returns fn's
// status, or -1, with nothing run, when the system does not allow a
// private working folder.
int run_in_folder(const std::string& folder, const std::function<int()>& fn);

// Whether run_in_folder can work here.
bool private_folders_available();
