#pragma once

// A look at the raw objects of a binary property list, before libplist reads
// it: libplist aborts the whole process when it is asked for a key or a text
// that holds a NUL, which only the binary format can carry.

#include <string_view>

namespace platform::plist {

// True when some text object of the binary list `bytes` holds a NUL (a zero
// byte of an ASCII text, a zero unit of a UTF-16 one). Lists too damaged to
// tell are left to libplist, which rejects them.
bool binaryTextHoldsNul(std::string_view bytes);

}  // namespace platform::plist
