// The figures of the scores, drawn by the Python package in a child process.
#pragma once

#include <string>
#include <vector>

// Runs `python -m pointvesk.<module> args...` with `python_path` first on
// PYTHONPATH and a plotting backend that needs no display; fails with the
// helper's output when it cannot start or exits non-zero.
int python_helper(const std::string& python, const std::string& python_path, const std::string& module,
                  const std::vector<std::string>& args);
