#pragma once

// The device's accessibility settings, as the platform's C functions read them.
bool UIAccessibilityIsReduceTransparencyEnabled();
