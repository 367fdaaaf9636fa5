#pragma once

// A new life of the process for one test, with the identity the host app's
// bundle gives it (the bundle the build lays out), in a data root of its own.

#include "platform/testing/ProcessReset.h"

class TestProcess : public platform::testing::FreshProcess {
public:
    TestProcess() : FreshProcess(VORL_BINARY_DIR "/Facebook.app") {}
};
