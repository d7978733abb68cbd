#pragma once

#include <vector>

namespace soundgen {

// Mono samples at kRate, peak-normalised below full scale.
std::vector<double> cupRattle(); // druck.wav: dice rattling in a plastic cup
std::vector<double> dieKnock();  // Put.wav: a die landing on the table
std::vector<double> handOver();  // type.wav: the two-note chime of a turn hand-over
std::vector<double> fanfare();   // tada.wav: the brass fanfare at the end of a game

} // namespace soundgen
