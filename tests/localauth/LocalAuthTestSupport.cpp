#include "LocalAuthTestSupport.h"

#include <random>

#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Transcript.h"
#include "platform/localauth/LAContext.h"

void LocalAuthTest::SetUp() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("vorl-localauth-" + std::to_string(rd()));
    platform::Containers::shared().configure(root_, VORL_BINARY_DIR "/Facebook.app");
    NSUserDefaults::resetStandard();
    platform::MainQueue::shared().reset();
    platform::Device::shared().reset();
    transcriptStart_ = platform::Transcript::shared().size();
}

void LocalAuthTest::TearDown() {
    platform::MainQueue::shared().reset();
    platform::Device::shared().reset();
    NSUserDefaults::resetStandard();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void LocalAuthTest::ownerAnswers() {
    platform::MainQueue::shared().advance(LAContext::kOwnerAnswerSeconds);
    settle();
}

void LocalAuthTest::settle() { platform::MainQueue::shared().settle(); }

std::vector<std::string> LocalAuthTest::transcript() const {
    return platform::Transcript::shared().since(transcriptStart_);
}
