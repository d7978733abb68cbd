// Writes the five sound files of the game into a folder: zorviki_soundgen <outdir>.
#include "Effects.h"
#include "Tune.h"
#include "WavWriter.h"

#include <exception>
#include <filesystem>
#include <iostream>

// Returns 2 for wrong usage and 1 when a folder, a file or the tune fails with an exception. Files
// written before the failure stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zorviki_soundgen <outdir>\n";
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        // A folder that already exists is accepted, and it must be there before writeFile() opens
        // anything in it.
        std::filesystem::create_directories(dir);
        using namespace soundgen;
        writeFile((dir / "druck.wav").string(), wavBytes(cupRattle()));
        writeFile((dir / "Put.wav").string(), wavBytes(dieKnock()));
        writeFile((dir / "type.wav").string(), wavBytes(handOver()));
        writeFile((dir / "tada.wav").string(), wavBytes(fanfare()));
        // The tune is already a complete MIDI file, so it skips wavBytes().
        writeFile((dir / "SL.mid").string(), backgroundTune());
    } catch (const std::exception& e) {
        std::cerr << "zorviki_soundgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
