// One copy of the program at a time per ExeFolder: a second copy started on the same
// folder says so and ends before it touches the database or a file of the first.
#pragma once

#include "base/FileLock.h"

#include <memory>
#include <string>

// Takes the lock on the file beside the executable (its path with ".lock"), without
// waiting. HeldElsewhere() on the result: another copy runs.
std::unique_ptr<FileLock> ClaimExeFolder();

// What the second copy tells before it ends.
std::string AlreadyRunningText();
