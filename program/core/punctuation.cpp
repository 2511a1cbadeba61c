// The punctuation set, computed from its definition.
#include "core/punctuation.h"

namespace program {

std::string punctuation_set()
{
    std::string set;
    for (int c = 0x21; c <= 0x7E; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) set.push_back(static_cast<char>(c));
    }
    return set;
}

}  // namespace program
