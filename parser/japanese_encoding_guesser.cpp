/*
 * Runs the input through three state machines side by side, for EUC-JP, Shift-JIS and UTF-8, and
 * names the encoding that fits. guess() hands each byte to step(), which looks it up in the
 * machine's table, moves the state and multiplies the score by the transition's factor; a refused
 * byte kills that machine for the rest of the call. An escape sequence or a lone survivor ends the
 * walk early, otherwise the scores of the survivors are compared.
 */
#include "parser/japanese_encoding_guesser.h"

namespace orvel {
namespace {

// Negative, so that it can't collide with a table's states, which count up from 0.
constexpr int Dead = -1;

struct Machine {
    int state = 0;
    double score = 1.0;
    bool alive() const { return state != Dead; }
};

struct Transition {
    int next;
    double factor;
};

// Each table answers the next state and the score factor for (state, byte), or false for a byte that
// cannot appear there in the encoding.
bool stepEucJp(int state, unsigned char c, Transition& t)
{
    switch (state) {
    case 0:
        if (c <= 0x7F) {
            t = {0, 1.0};
        } else if (c == 0x8E) {
            t = {1, 0.8};
        } else if (c == 0x8F) {
            t = {3, 0.95};
        } else if (c >= 0xA1 && c <= 0xFE) {
            t = {2, 1.0};
        } else {
            return false;
        }
        return true;
    case 1:
        if (c >= 0xA1 && c <= 0xDF) {
            t = {0, 1.0};
            return true;
        }
        return false;
    case 2:
    case 3:
        if (c >= 0xA1 && c <= 0xFE) {
            t = {0, 1.0};
            return true;
        }
        return false;
    }
    return false;
}

bool stepShiftJis(int state, unsigned char c, Transition& t)
{
    if (state == 0) {
        if (c <= 0x7F) {
            t = {0, 1.0};
        } else if (c >= 0x81 && c <= 0x9F) {
            t = {1, 1.0};
        } else if (c >= 0xA1 && c <= 0xDF) {
            // A byte in this range is a whole half-width katakana, so EUC-JP text often passes
            // here too, but pays for it: 0xA4 0xA2 scores 0.8 * 0.8 = 0.64, while the EUC-JP
            // machine stays at 1.0 and wins.
            t = {0, 0.8};
        } else if (c >= 0xE1 && c <= 0xEF) {
            t = {1, 1.0};
        } else if (c >= 0xF0 && c <= 0xFC) {
            t = {1, 0.95};
        } else if (c >= 0xFD) {
            t = {0, 0.8};
        } else {
            return false;
        }
        return true;
    }
    if (state == 1 && ((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC))) {
        t = {0, 1.0};
        return true;
    }
    return false;
}

// The state is the number of continuation bytes still due: 0xE3 sets 2, and two bytes from 0x80 to
// 0xBF bring it back to 0. No factor here is below 1.0, so only a refused byte tells against
// UTF-8.
bool stepUtf8(int state, unsigned char c, Transition& t)
{
    if (state == 0) {
        if (c <= 0x7F) {
            t = {0, 1.0};
        } else if (c >= 0xC2 && c <= 0xDF) {
            t = {1, 1.0};
        } else if (c >= 0xE0 && c <= 0xEF) {
            t = {2, 1.0};
        } else if (c >= 0xF0 && c <= 0xF7) {
            t = {3, 1.0};
        } else if (c >= 0xF8 && c <= 0xFB) {
            t = {4, 1.0};
        } else if (c >= 0xFC && c <= 0xFD) {
            t = {5, 1.0};
        } else {
            return false;
        }
        return true;
    }
    if (state >= 1 && state <= 5 && c >= 0x80 && c <= 0xBF) {
        t = {state - 1, 1.0};
        return true;
    }
    return false;
}

using StepFunction = bool (*)(int, unsigned char, Transition&);

void step(Machine& machine, StepFunction table, unsigned char c)
{
    Transition t {0, 1.0};
    if (!table(machine.state, c, t)) {
        machine.state = Dead; // the score stays what it was
        return;
    }
    machine.state = t.next;
    machine.score *= t.factor;
}

} // namespace

JapaneseEncodingGuesser::Result JapaneseEncodingGuesser::guess(const char* bytes, int length)
{
    enum { Euc, Sjis, Utf8, MachineCount };
    static const StepFunction tables[MachineCount] = {stepEucJp, stepShiftJis, stepUtf8};
    static const Result results[MachineCount] = {EUCJP, ShiftJIS, UTF8};
    Machine machines[MachineCount];

    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
    for (int i = 0; i < length; ++i) {
        unsigned char c = data[i];
        if (c == 0x1B && i + 1 < length) {
            const unsigned char next = data[i + 1];
            if (next == '$' || next == '(') {
                return JIS;
            }
            // Any other escape is stepped over and the byte after it goes to the machines instead.
            // An ESC that ends the input is fed to them as ordinary ASCII.
            c = data[++i];
        }
        for (int m = 0; m < MachineCount; ++m) {
            if (!machines[m].alive()) {
                continue;
            }
            // Asked before the step, so the survivor's current byte goes unchecked: in 0x82 0xA0
            // the first byte kills EUC-JP and UTF-8, and the second returns Shift-JIS at once.
            if (!machines[(m + 1) % MachineCount].alive() && !machines[(m + 2) % MachineCount].alive()) {
                return results[m];
            }
            step(machines[m], tables[m], c);
        }
        if (!machines[Euc].alive() && !machines[Sjis].alive() && !machines[Utf8].alive()) {
            return None;
        }
    }

    // Exact comparison on purpose: a score that was never multiplied is still exactly 1.0.
    if (machines[Euc].score == 1.0 && machines[Sjis].score == 1.0 && machines[Utf8].score == 1.0) {
        // Plain ASCII and empty input end here, since nothing in them lowers a score.
        return None;
    }
    Result choice = None;
    double best = 0.0;
    if (machines[Euc].alive()) {
        choice = EUCJP;
        best = machines[Euc].score;
    }
    // The comparison signs settle ties: UTF-8 has to beat EUC-JP, while Shift-JIS below needs only
    // to equal the best. A machine stopped in the middle of a character is still alive, so the
    // input may be cut at any byte.
    if (machines[Utf8].alive() && (choice == None || machines[Utf8].score > best)) {
        choice = UTF8;
        best = machines[Utf8].score;
    }
    if (machines[Sjis].alive() && (choice == None || machines[Sjis].score >= best)) {
        choice = ShiftJIS;
    }
    return choice;
}

} // namespace orvel
