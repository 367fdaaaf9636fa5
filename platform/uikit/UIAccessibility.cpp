/*
 * Reads the reduce-transparency setting straight from the shared simulated device.
 */
#include "UIAccessibility.h"

#include "platform/device/Device.h"

bool UIAccessibilityIsReduceTransparencyEnabled() { return platform::Device::shared().reduceTransparency; }
