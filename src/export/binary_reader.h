// The binary outputs of a run, read back whole or a block of records at a
// time.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads a binary output of nvar 4-byte little-endian floats per record.
// Fails when the file is missing or does not hold exactly `records` records.
int read_binary_output(const std::string& path, int nvar, long records, std::vector<float>* values);

// A binary output open for reading block by block.
struct binary_stream {
    std::FILE* fp = nullptr;
    std::string path;
    int nvar = 0;
    long records = 0;  // of the file
    long next = 0;     // record the next read starts at
};

// Opens a binary output with the checks of read_binary_output (the file is
// there and holds exactly `records` records of nvar floats).
int binary_stream_open(const std::string& path, int nvar, long records, binary_stream* s);

// The next `count` records (fewer at the end of the file) into *values,
// record by record.
int binary_stream_read(binary_stream* s, long count, std::vector<float>* values);

void binary_stream_close(binary_stream* s);
