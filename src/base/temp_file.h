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
