#pragma once
#include "CommandLine.h"

// fieldshelf sim [--seed S[,S...]] [--hours H] [--style NAME[,NAME...]] [--report DIR] [--jobs N]
//                [--scene NAME] [--data-dir DIR]
int SimCommand(const CommandLine& line);
