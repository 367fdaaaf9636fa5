/*
 * Registers UIImageView with the runtime, storing its image, highlighted image and content mode on
 * the instance.
 */
#include "UIImageView.h"

using objc::ObjectRef;

Class UIImageView::cls() { return objc::namedClass<"UIImageView">(); }

namespace {

// Takes the image's size, as the platform does.
ObjectRef initWithImage(id obj, SEL, id image) {
    auto* img = objc::as<UIImage>(image);
    objc::self<UIImageView>(obj).image = img;
    // Sizes the view to the image's pixel size at the origin; a nil image leaves the frame
    // unchanged.
    if (img) objc::self<UIImageView>(obj).setFrame(CGRectMake(0, 0, img->width, img->height));
    return obj;
}
ObjectRef initWithImageHighlighted(id obj, SEL cmd, id image, id highlighted) {
    // This is set before delegating, so initWithImage: still sizes the frame from the normal image
    // only.
    objc::self<UIImageView>(obj).highlightedImage = objc::as<UIImage>(highlighted);
    return initWithImage(obj, cmd, image);
}
ObjectRef image(id obj, SEL) { return objc::self<UIImageView>(obj).image; }
// Unlike initWithImage:, changing the image leaves the frame alone.
void setImage(id obj, SEL, id image) { objc::self<UIImageView>(obj).image = objc::as<UIImage>(image); }
ObjectRef highlightedImage(id obj, SEL) { return objc::self<UIImageView>(obj).highlightedImage; }
long contentMode(id obj, SEL) { return objc::self<UIImageView>(obj).contentMode; }
// The mode is stored as given, without being checked against the known values.
void setContentMode(id obj, SEL, long mode) { objc::self<UIImageView>(obj).contentMode = mode; }

objc::ClassRegistration imageViewClass("UIView", [] {
    objc::ClassBuilder("UIImageView", "UIView")
        .instances<UIImageView>()
        .method("initWithImage:", &initWithImage)
        .method("initWithImage:highlightedImage:", &initWithImageHighlighted)
        .method("image", &image)
        .method("setImage:", &setImage)
        .method("highlightedImage", &highlightedImage)
        .method("contentMode", &contentMode)
        .method("setContentMode:", &setContentMode)
        .build();
});

}  // namespace
