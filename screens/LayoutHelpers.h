#pragma once

// `anchor…` on UIView and the dynamic colours on UIColor, shared by every
// screen of the library (see LayoutHelpers.cpp).

namespace vorl {
// Attaches the methods; run once by the library's load-time entry.
void defineLayoutHelpers();
}  // namespace vorl
