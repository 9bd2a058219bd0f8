// `kindrex` without a command: the windowed program in the terminal.
#pragma once
#include <filesystem>

namespace kindrex {

// Runs the main window in `dir` (the folder of KINDREX.INI) until the user
// leaves it; returns the exit status.
int RunWindowedProgram(int argc, char* argv[], const std::filesystem::path& dir);

}  // namespace kindrex
