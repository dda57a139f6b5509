// Shared pieces of the fuzz targets.
#include "fuzz_common.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifndef PV_SOURCE_DIR
#error "PV_SOURCE_DIR must name the source tree"
#endif

namespace pvfuzz {

namespace {

// The path stays empty until enter_scratch sets it, and an empty path means that no folder exists
// yet. enter_scratch calls this before std::atexit, so the string is destroyed only after
// remove_scratch has run.
std::string& scratch_path()
{
    static std::string path;  // the one scratch folder of the process
    return path;
}

void remove_scratch()
{
    // With an error_code, remove_all reports a file system failure without throwing; an exception
    // leaving an atexit handler would end in std::terminate.
    std::error_code ec;
    if (!scratch_path().empty()) std::filesystem::remove_all(scratch_path(), ec);
}

}  // namespace

void enter_scratch(const std::vector<std::string>& source_files)
{
    if (!scratch_path().empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvfuzz-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    scratch_path() = buf.data();
    std::atexit(remove_scratch);
    // Only the last path component is kept, so two listed files must not share a name: copy_file
    // throws when the target exists.
    for (const std::string& f : source_files) {
        const std::filesystem::path from = std::filesystem::path(PV_SOURCE_DIR) / f;
        std::filesystem::copy_file(from, std::filesystem::path(scratch_path()) / from.filename());
    }
    std::filesystem::current_path(scratch_path());
}

void write_file(const char* name, const std::uint8_t* data, std::size_t size)
{
    std::FILE* fp = std::fopen(name, "wb");
    if (fp == nullptr) std::abort();
    if (size > 0) std::fwrite(data, 1, size, fp);
    std::fclose(fp);
}

void write_file(const char* name, const std::string& text)
{
    write_file(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

file memory_file(const char* name, const void* data, std::size_t size)
{
    file f{};
    std::snprintf(f.name, sizeof f.name, "%s", name);
    // An empty buffer still gives a stream (at its end).
    static const char empty[1] = {0};
    f.ptr = ::fmemopen(const_cast<void*>(size > 0 ? data : empty), size > 0 ? size : 0, "r");
    if (f.ptr == nullptr) std::abort();
    return f;
}

file memory_file(const char* name, const std::string& text)
{
    return memory_file(name, text.data(), text.size());
}

unsigned take_byte(const std::uint8_t** data, std::size_t* size, unsigned fallback)
{
    if (*size == 0) return fallback;
    const unsigned b = **data;
    ++*data;
    --*size;
    return b;
}

unsigned mode_and_file(const char* name, const std::uint8_t* data, std::size_t size)
{
    // take_byte moves the local data and size past the mode byte, so of 5 input bytes 4 reach the
    // file.
    const unsigned mode = take_byte(&data, &size);
    write_file(name, data, size);
    return mode;
}

bool names_a_device(const std::uint8_t* data, std::size_t size)
{
    for (const char* root : {"/dev", "/proc", "/sys"}) {
        const std::size_t n = std::strlen(root);
        // The bound keeps memcmp inside the data: for "/dev" (n = 4), size 3 gives no pass and
        // size 5 tries i = 0 and 1.
        for (std::size_t i = 0; i + n <= size; ++i)
            if (std::memcmp(data + i, root, n) == 0) return true;
    }
    return false;
}

}  // namespace pvfuzz
