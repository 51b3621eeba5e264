#pragma once

#include <cstdint>
#include <string>

namespace oskra::test {

// A receiver file of exactly the size the converter needs, filled with a fixed pseudo-random
// pattern (every byte differs from its neighbours, so a swapped plane, line or byte shows).
std::string patternReceiverFile();

// The input pixel bit of plane p (0..3), line n (1..800), pixel x (0..799) of a receiver file.
int inputBit(const std::string& receiver, int p, int n, int x);
// Sets or clears that bit.
void setInputBit(std::string& receiver, int p, int n, int x, int bit);

} // namespace oskra::test
