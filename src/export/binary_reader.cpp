// Reader of the binary outputs: records of 4-byte IEEE 754 floats,
// little-endian whatever the host, no header.
#include "export/binary_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/message.h"

// Opens, reads and closes a headerless float file, either block by block or whole. All the layout
// checks happen at opening, by comparing the file's size with what the variables and records
// should take, and the stream then tracks the next record so that each read continues where the
// last one ended. read_binary_output runs the same three steps with a single block that spans the
// file.
int binary_stream_open(const std::string& path, int nvar, long records, binary_stream* s)
{
    *s = binary_stream{};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        msg_printf("Error: the binary output %s is missing\n", path.c_str());
        return 1;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Widened before multiplying, so a large file does not overflow int or long. For example, 3
    // variables over 365 records make 4380 bytes.
    const std::uintmax_t expected = static_cast<std::uintmax_t>(records) * static_cast<std::uintmax_t>(nvar) * 4u;
    // ec is tested as well because file_size signals failure through it, and the size returned
    // then means nothing.
    if (ec || size != expected) {
        const std::uintmax_t record_bytes = static_cast<std::uintmax_t>(nvar) * 4u;
        msg_printf("Error: %s holds %ju bytes, but the INI file's %d variables over %ld records make %ju bytes "
                   "(%ju bytes a record)\n",
                   path.c_str(), ec ? std::uintmax_t{0} : size, nvar, records, expected, record_bytes);
        return 1;
    }
    s->fp = std::fopen(path.c_str(), "rb");
    if (s->fp == nullptr) {
        msg_printf("Error: cannot open the binary output %s for reading\n", path.c_str());
        return 1;
    }
    s->path = path;
    s->nvar = nvar;
    s->records = records;
    return 0;
}

int binary_stream_read(binary_stream* s, long count, std::vector<float>* values)
{
    // The count is clamped to the records left, so at the end of the file a read succeeds with an
    // empty *values.
    const long n = std::max(0L, std::min(count, s->records - s->next));
    const std::size_t floats = static_cast<std::size_t>(n) * static_cast<std::size_t>(s->nvar);
    std::vector<unsigned char> bytes(4 * floats);
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), s->fp);
    if (got != bytes.size()) {
        msg_printf("Error reading the binary output %s: %zu of %zu bytes read\n", s->path.c_str(), got, bytes.size());
        return 1;
    }
    values->resize(floats);
    for (std::size_t i = 0; i < floats; ++i) {
        const unsigned char* b = &bytes[4 * i];
        // The value is built from its bytes by shifts, so the host's byte order plays no part: 00
        // 00 80 3F becomes 0x3F800000, which is 1.0f. memcpy then moves the bits without breaking
        // the aliasing rules.
        const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        std::memcpy(&(*values)[i], &u, sizeof u);
    }
    s->next += n;
    return 0;
}

void binary_stream_close(binary_stream* s)
{
    if (s->fp != nullptr) std::fclose(s->fp);
    // Clearing the pointer makes a second close do nothing.
    s->fp = nullptr;
}

int read_binary_output(const std::string& path, int nvar, long records, std::vector<float>* values)
{
    values->clear();
    binary_stream s;
    if (binary_stream_open(path, nvar, records, &s)) return 1;
    const int rc = binary_stream_read(&s, records, values);
    binary_stream_close(&s);
    // A failed read leaves the caller an empty vector, not partial data.
    if (rc) values->clear();
    return rc;
}
