#pragma once

// The simulated device's screen in points: 390 by 844 on the phone, 820 by
// 1180 on the pad. A screen's root view takes this size when it loads.

#include "platform/runtime/Geometry.h"

namespace uikit {

CGRect screenBounds();

}  // namespace uikit
