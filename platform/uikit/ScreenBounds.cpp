/*
 * Returns the pad or phone screen rectangle, chosen by the shared device's idiom.
 */
#include "ScreenBounds.h"

#include "platform/device/Device.h"

namespace uikit {

CGRect screenBounds() {
    bool pad = platform::Device::shared().idiom == platform::Device::Idiom::Pad;
    return pad ? CGRectMake(0, 0, 820, 1180) : CGRectMake(0, 0, 390, 844);
}

}  // namespace uikit
