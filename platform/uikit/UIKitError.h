#pragma once

#include <stdexcept>

namespace uikit {

// A programming error UIKit refuses (on a device it raises an exception and the
// app stops): presenting nil or an active controller, an action sheet on the pad
// without a popover anchor, pushing a controller twice.
class UIKitException : public std::logic_error {
    using std::logic_error::logic_error;
};

}  // namespace uikit
