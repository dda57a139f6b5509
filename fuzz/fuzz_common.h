// Shared pieces of the fuzz targets: a scratch folder to work in, files and
// memory streams made from the fuzzer's bytes, and a sink for the messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ini.h"

namespace pvfuzz {

// Makes a scratch folder under $TMPDIR (once per process), copies the named
// files of the source tree into it and works there, so that no reader or
// file it names can touch anything else. The folder is removed at exit.
void enter_scratch(const std::vector<std::string>& source_files);

// Writes bytes to a file of the scratch folder.
void write_file(const char* name, const std::uint8_t* data, std::size_t size);
void write_file(const char* name, const std::string& text);

// A file record reading the bytes (kept alive by the caller) from memory.
file memory_file(const char* name, const void* data, std::size_t size);
file memory_file(const char* name, const std::string& text);

// A byte of the input chosen from the front, or `fallback` when the input
// is empty; advances data and size.
unsigned take_byte(const std::uint8_t** data, std::size_t* size, unsigned fallback = 0);

// The input of a target reading one file: its first byte, the mode (0 for
// an empty input), and the rest written to `name` in the scratch folder.
unsigned mode_and_file(const char* name, const std::uint8_t* data, std::size_t size);

// True when the bytes name a path outside the scratch folder that a reader
// could block on or read without end (/dev/zero, /proc/self/...).
bool names_a_device(const std::uint8_t* data, std::size_t size);

}  // namespace pvfuzz
