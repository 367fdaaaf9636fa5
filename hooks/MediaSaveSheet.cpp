#include "MediaSaveSheet.h"

#include "common/TweakInfo.h"

namespace vorl {

std::string mediaSheetMessage() {
    Tweaks product;
    return product.emoji() + " " + product.title();
}

void saveMedia(const char* initializer, id media) {
    objc::ObjectRef helper = objc::send<objc::ObjectRef>(objc_getClass("VorlMediaHelper"), SEL_("alloc"));
    if (initializer) helper = objc::send<objc::ObjectRef>(helper, sel_registerName(initializer), media);
    // The helper keeps itself alive with the work it queues.
    objc::send(helper, SEL_("handleStoryItem"));
}

}  // namespace vorl
