/*
 * Drives the owner's answer by moving the shared main queue's clock past the prompt time and then
 * settling. Transcripts come from the fixture's mark.
 */
#include "LocalAuthTestSupport.h"

#include "platform/foundation/MainQueue.h"
#include "platform/localauth/LAContext.h"

void LocalAuthTest::ownerAnswers() {
    platform::MainQueue::shared().advance(LAContext::kOwnerAnswerSeconds);
    settle();
}

void LocalAuthTest::settle() { platform::MainQueue::shared().settle(); }

std::vector<std::string> LocalAuthTest::transcript() const { return mark_.lines(); }
