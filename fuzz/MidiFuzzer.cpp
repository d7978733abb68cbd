// Opening a MIDI file: our check of every event, then the synthesiser's own parser and sequencer
// on what the check lets through. Without instruments, so that each input costs milliseconds.
#include "audio/Error.h"
#include "audio/MidiFile.h"
#include "audio/MidiVoice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        audio::MidiVoice voice(bytes, 44100, audio::MidiVoice::Instruments::None);
        std::array<float, 2 * 512> out{};
        voice.play();
        // A few seconds at most: the file's own length may be hours.
        for (int block = 0; block < 400 && voice.playing(); ++block) {
            voice.render(out.data(), 512);
            if (block == 50) {
                voice.togglePause();
                voice.togglePause();
            }
        }
        voice.rewind();
        voice.play();
        voice.render(out.data(), 512);
        voice.stop();
    } catch (const audio::Error&) {
    }
    return 0;
}
