// Advisory locks that keep two runs off the same files: a run holds an
// exclusive lock (flock) on one of its outputs from before it opens any of
// them to its end. The lock lives on the file itself, so no lock file is
// left behind, and the system releases it when the process ends however it
// ends.
#pragma once

#include <string>

constexpr int LOCK_TAKEN = 0;    // the lock is held: *fd keeps it
constexpr int LOCK_BUSY = 1;     // another process holds it
constexpr int LOCK_FAILED = 2;   // the file cannot be opened or locked (errno says why)

// Opens path for writing without truncating it (a missing file is created
// empty) and takes the exclusive lock without waiting. Returns LOCK_TAKEN
// with the descriptor in *fd, else LOCK_BUSY or LOCK_FAILED with *fd = -1.
int file_lock_take(const std::string& path, int* fd);

// Releases the lock by closing its descriptor (when *fd >= 0); *fd = -1.
void file_lock_release(int* fd);
