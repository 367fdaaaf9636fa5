#pragma once

#include "tests/support/LibraryFixture.h"

// Each test runs the library inside a fresh data root, as the host does: the
// library is loaded once per process (its start-up steps install every hook
// group then); switches, screens, the main queue and the device start clean.
class HooksTest : public LibraryFixture {
protected:
    // Stores a switch in the standard user defaults, as the settings page does.
    static void setSwitch(const char* key, bool on);
    // An instance of a host class, made by name.
    static objc::ObjectRef hostObject(const char* className);
    static void drain();
};
