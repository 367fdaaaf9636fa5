/*
 * Puts the process-wide services back as they are at launch, and gives each test a data root of
 * its own that is removed when the test ends.
 */
#include "ProcessReset.h"

#include <random>
#include <string>

#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/networking/DeviceNetwork.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIWindow.h"

namespace platform::testing {

void resetProcess() {
    // Windows first: taking their screens off may post work, which the queue's reset drops.
    UIApplication::reset();
    MainQueue::shared().reset();
    Device::shared().reset();
    DeviceNetwork::shared().reset();
    NSUserDefaults::resetStandard();
}

FreshProcess::FreshProcess(const std::filesystem::path& bundle) {
    // The root is named by a random number under the system temp directory, and the containers are
    // configured before the reset so the services start from it.
    dataRoot_ = std::filesystem::temp_directory_path() / ("vorl-test-" + std::to_string(std::random_device{}()));
    Containers::shared().configure(dataRoot_, bundle);
    resetProcess();
}

FreshProcess::~FreshProcess() {
    resetProcess();
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataRoot_, ec);
}

}  // namespace platform::testing
