// One copy of the program at a time per ExeFolder: a second copy started on the same
// folder says so and ends before it touches the database or a file of the first. A copy
// that cannot take the lock at all ends the same way: it cannot know that it is alone.
#pragma once

#include "base/FileLock.h"

#include <memory>
#include <optional>
#include <string>

// Takes the lock on the file beside the executable (its path with ".lock"), without
// waiting.
std::unique_ptr<FileLock> ClaimExeFolder();

// What the program tells before it ends instead of running: another copy holds the lock,
// or the lock could not be taken. Nothing when this copy holds it.
std::optional<std::string> ReasonNotToRun(const FileLock& lock);
