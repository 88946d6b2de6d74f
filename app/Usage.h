#pragma once
// The command line's usage text: printed by --help and on a usage mistake, and shown in the
// README (a test keeps the two the same).
extern const char* const kUsage;
