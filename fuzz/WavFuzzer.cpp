// Opening a WAV file: the header check, SDL's decoder and the conversion to the output format,
// then playing the result through to its end.
#include "audio/Error.h"
#include "audio/WavFile.h"
#include "audio/WavVoice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        audio::WavVoice voice(audio::decodeWav(bytes, 44100));
        std::array<float, 2 * 512> out{};
        voice.play();
        while (voice.playing()) {
            voice.render(out.data(), 512);
        }
    } catch (const audio::Error&) {
    }
    return 0;
}
