// The binary outputs of a run, read back.
#pragma once

#include <string>
#include <vector>

// Reads a binary output of nvar 4-byte little-endian floats per record.
// Fails when the file is missing or does not hold exactly `records` records.
int read_binary_output(const std::string& path, int nvar, long records, std::vector<float>* values);
