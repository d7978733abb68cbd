#pragma once

#include <fluidsynth.h>

#include <memory>

namespace audio {

// The synthesiser's functions that the MIDI voice calls.
#define ZORVIKI_FLUIDSYNTH_FUNCTIONS(X)                                                            \
    X(fluid_set_log_function)                                                                      \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(fluid_settings_setnum)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_write_float)                                                                     \
    X(fluid_synth_get_gain)                                                                        \
    X(fluid_synth_set_gain)                                                                        \
    X(fluid_synth_all_notes_off)                                                                   \
    X(fluid_synth_all_sounds_off)                                                                  \
    X(fluid_synth_get_active_voice_count)                                                          \
    X(new_fluid_player)                                                                            \
    X(delete_fluid_player)                                                                         \
    X(fluid_player_add_mem)                                                                        \
    X(fluid_player_play)                                                                           \
    X(fluid_player_stop)                                                                           \
    X(fluid_player_get_status)                                                                     \
    X(fluid_player_get_current_tick)                                                               \
    X(fluid_player_get_total_ticks)

// The synthesiser library, loaded at run time rather than linked: it brings dozens of libraries
// with it, which then take memory only while a synthesiser exists.
struct FluidSynthLibrary {
#define ZORVIKI_FLUIDSYNTH_POINTER(name) decltype(&::name) name = nullptr;
    ZORVIKI_FLUIDSYNTH_FUNCTIONS(ZORVIKI_FLUIDSYNTH_POINTER)
#undef ZORVIKI_FLUIDSYNTH_POINTER
};

inline constexpr const char* kFluidSynthFile = "libfluidsynth.so.3";

// The library, loaded if no one holds it yet; it is unloaded when the last holder lets go.
// Throws audio::Error when the file cannot be loaded or lacks one of the functions.
std::shared_ptr<const FluidSynthLibrary> loadFluidSynth(const char* file = kFluidSynthFile);

} // namespace audio
