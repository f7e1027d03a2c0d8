#pragma once

namespace orvel {

// One named character reference: the name as written in markup (case-sensitive) and its code point.
struct Entity {
    const char* name;
    int code;
};

// The row for a reference name of `length` characters (not NUL-terminated), or null. Only names of
// 2 to 8 characters exist; the match is exact, so "Amp" finds nothing although "amp" and "AMP" do.
const Entity* findEntity(const char* name, unsigned int length);

// True with the code point in `code` when the name is known; `code` is left alone otherwise.
bool entityValue(const char* name, unsigned int length, int& code);

} // namespace orvel
