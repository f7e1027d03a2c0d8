#pragma once

namespace orvel {

// Tells the Japanese legacy encodings apart by running a byte-level state machine for each candidate
// side by side and keeping the one that survives with the best score.
class JapaneseEncodingGuesser {
public:
    enum Result { None = 0, JIS = 1, EUCJP = 2, ShiftJIS = 3, UTF8 = 5 };

    static Result guess(const char* bytes, int length);
};

} // namespace orvel
