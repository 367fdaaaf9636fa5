#pragma once

// Switching flags on in a binary property list where it lies, instead of
// reading it into objects and writing it all again: each flag's reference is
// pointed at a `true` object (one is added, with its offset entry, when the
// list has none); every other byte stays as it was. What the list then reads
// as is what reading it, switching the flags on and writing it would give.

#include <string>
#include <string_view>

namespace platform::plist {

// Which flags: in the root dictionary's dictionary under `group`, every entry
// whose key begins with `prefix` and that is a dictionary whose value under
// `flag` reads as false (a number, or a text, whose bool value is false).
// Entries of any other kind are left as they are.
struct FlagSwitch {
    std::string_view group, prefix, flag;
};

// True when `bytes` now hold the list with those flags on (unchanged when
// none was off). False, with `bytes` untouched, when that cannot be done in
// place and the caller must go through the objects: not a binary list, or
// one the reader would refuse, a root that is not a dictionary, an entry
// without the flag (the entry would gain a key), a dictionary to change that
// is reached from more than one place, or references too narrow to name one
// more object.
bool switchOnFlagsInPlace(std::string& bytes, const FlagSwitch& flags);

}  // namespace platform::plist
