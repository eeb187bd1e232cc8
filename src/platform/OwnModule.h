#pragma once
#include <QString>

// A module of ours that links a large library (Hamlib, the sound libraries), opened with
// dlopen the first time the program needs it, so that a run without that need never maps it.
struct OwnModule {
    QString place;         // where it was found; empty when nowhere
    QString error;         // why it would not load
    void* entry = nullptr; // the named function; null when not loaded or not there
};

// Looked for beside the program (the build folder, or the installed full tool), in the
// installed program's private folder, and where this build made it (tests and benchmarks).
// The first one found is the one tried.
OwnModule OpenOwnModule(const char* file, const char* entry, const char* buildPath);
