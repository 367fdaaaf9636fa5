#include "MediaSaveSheet.h"

#include "common/PlatformAccess.h"
#include "common/TweakInfo.h"

namespace vorl {

std::string mediaSheetMessage() {
    Tweaks product;
    return product.emoji() + " " + product.title();
}

void saveMedia(const char* initializer, id media) {
    objc::ObjectRef helper = initializer
                                 ? newObject("VorlMediaHelper", sel_registerName(initializer), media)
                                 : objc::send<objc::ObjectRef>(objc::requireClass("VorlMediaHelper"), SEL_("alloc"));
    // The helper keeps itself alive with the work it queues.
    objc::send(helper, SEL_("handleStoryItem"));
}

}  // namespace vorl
