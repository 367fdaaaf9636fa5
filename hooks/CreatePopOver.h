#pragma once

// `createPopOver` on UIAlertController: anchors an alert's popover to the
// alert's own view (see CreatePopOver.cpp).

namespace vorl {
// Attaches the method; run once by the library's load-time entry.
void defineCreatePopOver();
}  // namespace vorl
