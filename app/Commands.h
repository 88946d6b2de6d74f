#pragma once
#include "CommandLine.h"

// Runs the command named by the first words of the line; returns the exit status.
int RunCommand(const CommandLine& line);
