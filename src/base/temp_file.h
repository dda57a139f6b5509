// Files that appear under their final name only when complete: the content
// goes to a new file beside the final one (so that the rename stays within
// one file system), which is renamed over the final name once written.
#pragma once

#include <cstdio>
#include <string>

// Creates, for writing, a new file beside `path` under a name no file has
// yet (`path`.tmp-<8 hexadecimal digits>), so that making it can destroy
// nothing. With fp given the open stream is handed over; otherwise the
// empty file is closed for a writer that opens it by name. Returns 1 with a
// message when no such file can be made.
int temp_file_create(const std::string& path, std::string* tmpname, std::FILE** fp = nullptr);

// Renames tmpname over path; on failure prints a message, removes tmpname
// and returns 1.
int temp_file_commit(const std::string& tmpname, const std::string& path);

// Writes content to path through a temporary file (flushed to disk before
// the rename): the final name never holds a partial file.
int write_file_atomic(const std::string& path, const std::string& content);

// Writes `path` through a temporary file in the same folder, renamed over
// `path` only when write(tmp) succeeds (a writer that opens the file by its
// name, such as a NetCDF library); a failure leaves any earlier file under
// `path` as it was and removes the temporary file.
template <class Write>
int write_atomically(const std::string& path, Write write)
{
    std::string tmp;
    if (temp_file_create(path, &tmp)) return 1;
    if (write(tmp) != 0) {
        std::remove(tmp.c_str());
        return 1;
    }
    return temp_file_commit(tmp, path);
}
