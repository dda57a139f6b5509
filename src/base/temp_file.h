// Files that appear under their final name only when complete: the content
// goes to a new file beside the final one (so that the rename stays within
// one file system), which is renamed over the final name once written. A
// final name that is a symbolic link keeps its link: the file it leads to is
// replaced. A final name that is a character device (/dev/null) is written
// in place: a device is never replaced by a file.
#pragma once

#include <cstdio>
#include <string>

#include "base/file_guard.h"

// Creates, for writing, a new file beside `path` under a name no file has
// yet (`path`.tmp-<8 hexadecimal digits>), so that making it can destroy
// nothing. With fp given the open stream is handed over; otherwise the
// empty file is closed for a writer that opens it by name. Returns 1 with a
// message when no such file can be made.
int temp_file_create(const std::string& path, std::string* tmpname, std::FILE** fp = nullptr);

// A name in the system's temporary folder for the content of path
// (pointvesk-<file name of path>), for a temporary file that cannot lie
// beside a device.
std::string temp_folder_name(const std::string& path);

// Renames tmpname over path; on failure prints a message, removes tmpname
// and returns 1.
int temp_file_commit(const std::string& tmpname, const std::string& path);

// Writes content to path through a temporary file (flushed to disk before
// the rename): the final name never holds a partial file. A character
// device is written in place.
int write_file_atomic(const std::string& path, const std::string& content);

// Copies the file `from` into the existing file or device `to` in place.
int copy_into(const std::string& from, const std::string& to);

// Writes `path` through a temporary file in the same folder, renamed over
// `path` only when write(tmp) succeeds (a writer that opens the file by its
// name, such as a NetCDF library); a failure leaves any earlier file under
// `path` as it was and removes the temporary file. A character device is
// given the content of a temporary file made in the system's temporary
// folder.
template <class Write>
int write_atomically(const std::string& path, Write write)
{
    const bool device = is_char_device(path);
    std::string tmp;
    if (temp_file_create(device ? temp_folder_name(path) : path, &tmp)) return 1;
    if (write(tmp) != 0) {
        std::remove(tmp.c_str());
        return 1;
    }
    if (!device) return temp_file_commit(tmp, path);
    const int rc = copy_into(tmp, path);
    std::remove(tmp.c_str());
    return rc;
}
