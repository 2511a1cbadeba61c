// The items of a pattern's text as PCRE2 (no options) reads them, one at a
// time: the one place that knows how far an escape, a class or a quantifier reaches.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace program {

// What an item of the pattern is.
enum class Item {
    byte,        // a byte that stands for itself
    meta,        // ".", "^" or "$": no byte of its own
    escape,      // "\" and what follows it
    class_,      // a whole class, from its "[" to its "]"
    open,        // "(" opening a group; with `special`, "(?" or "(*" (a group of a kind, or a verb)
    close,       // ")"
    bar,         // "|"
    quantifier,  // "?", "*", "+", "{m}", "{m,}" or "{m,n}", each perhaps followed by "?" or "+"
    brace,       // a "{" or "}" that is no quantifier: PCRE2 takes it for a byte, the readings for "unsure"
    unreadable,  // a class that does not end: the rest of the pattern
};

struct Token {
    Item item = Item::byte;
    std::size_t at = 0, length = 1;
    // The byte it stands for: a plain byte's own, or an escape's where it
    // stands for one ("\x{hh}", or "\" before a byte that is no letter or digit).
    std::optional<unsigned char> byte;
    bool special = false;  // an open that is "(?" or "(*"

    std::size_t end() const { return at + length; }
};

// The item that starts at p[at], at < p.size().
Token token_at(std::string_view p, std::size_t at);

// The length of the quantifier at p[at]: 0 where none stands there (or at
// the end), nullopt for a "{" that is no quantifier.
std::optional<std::size_t> quantifier_at(std::string_view p, std::size_t at);

// What a member of a class is, inside its brackets.
enum class Member {
    byte,    // a byte, or a range's end
    escape,  // "\" and what follows it
    posix,   // "[:name:]", "[.x.]" or "[=x=]"
};

struct ClassMember {
    Member kind = Member::byte;
    std::size_t at = 0, length = 1;
    std::optional<unsigned char> byte;  // as in Token

    std::size_t end() const { return at + length; }
};

// The member of a class that starts at p[at], at < p.size().
ClassMember member_at(std::string_view p, std::size_t at);

}  // namespace program
