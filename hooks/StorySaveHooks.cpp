// The story media the viewer started playing last, and the story header's
// menu, replaced by a sheet: "Save Media" saves that media, "Facebook
// Options" opens the host's own menu.

#include <mutex>

#include "AlertHelpers.h"
#include "common/HookInstaller.h"
#include "MediaSaveSheet.h"
#include "StartupSteps.h"

namespace {

using objc::ObjectRef;

// The current story media view. The host reports it on its main thread; the
// lock keeps a report from another thread safe all the same.
constinit std::mutex viewLock;
constinit ObjectRef view;

ObjectRef currentView() {
    std::lock_guard guard(viewLock);
    return view;
}

VORL_HOOK(void, FBSnacksBucketViewController, mediaView_didStartPlayingWithInfo_, id mediaView, id info) {
    ObjectRef media(mediaView);
    orig(self, cmd, mediaView, info);
    ObjectRef old;
    std::lock_guard guard(viewLock);
    old = std::exchange(view, std::move(media));
}

VORL_HOOK(void, FBSnacksHeaderDefaultComponent, didTapMore) {
    ObjectRef sheet = vorl::makeAlert(std::nullopt, vorl::mediaSheetMessage(), vorl::kActionSheet);
    vorl::createPopOver(sheet);
    // The sheet refers to the header without keeping it.
    objc::WeakRef<objc_object> header(self);
    vorl::addAction(sheet, "Save Media", vorl::kActionDefault, [header] {
        if (ObjectRef component = header.lock()) objc::send(component, SEL_("downloadPost"));
    });
    vorl::addAction(sheet, "Facebook Options", vorl::kActionDefault, [header, cmd] {
        if (ObjectRef component = header.lock()) orig(component, cmd);
    });
    vorl::addAction(sheet, "Cancel", vorl::kActionCancel);
    vorl::presentOnTopViewController(sheet);
}

// Saves the story media of the moment. Only the two classes themselves count:
// a view of a subclass of either (or no view) is neither photo nor video.
void FBSnacksHeaderDefaultComponent_downloadPost(id, SEL) {
    static constinit objc::ClassHandle videoViewClass{"FBSnacksNewVideoView"};
    ObjectRef media = currentView();
    if (media && object_getClass(media) == videoViewClass.find()) return vorl::saveMedia("initWithVideoView:", media);
    static constinit objc::ClassHandle photoViewClass{"FBSnacksPhotoView"};
    if (media && object_getClass(media) == photoViewClass.find()) return vorl::saveMedia("initWithPhotoView:", media);
    vorl::saveMedia(nullptr, nullptr);
}

constexpr vorl::Installation kInstallations[] = {
    VORL_REPLACE(FBSnacksBucketViewController,
                 "mediaView:didStartPlayingWithInfo:", mediaView_didStartPlayingWithInfo_),
    VORL_REPLACE(FBSnacksHeaderDefaultComponent, "didTapMore", didTapMore),
    VORL_ADD(FBSnacksHeaderDefaultComponent, "downloadPost", &FBSnacksHeaderDefaultComponent_downloadPost, "v@:"),
};

}  // namespace

void StorySaveHooks::install() { vorl::install(kInstallations); }
