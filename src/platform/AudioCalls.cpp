/*
 * Opens the sound module once per run and asks its entry for the call table of this version.
 */
#include "AudioCalls.h"

#include "OwnModule.h"

AudioCalls* LoadedAudioCalls() {
    // A static initializer runs only once, so a load that fails stays null for the run.
    static AudioCalls* const calls = [] {
        const OwnModule m =
            OpenOwnModule(OstrelogAudioModule, OstrelogAudioEntry, OSTRELOG_AUDIO_BUILD_PATH);
        using Entry = AudioCalls* (*)(int);
        const auto entry = reinterpret_cast<Entry>(m.entry);
        return entry ? entry(OstrelogAudioVersion) : nullptr;
    }();
    return calls;
}
