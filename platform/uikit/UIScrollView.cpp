/*
 * Treats the content offset as the origin of the view's bounds, so scrolling shifts what the
 * subviews show. Setting the offset moves that origin and asks for layout, and the Objective-C
 * accessors registered below route into these methods. Content size and the indicator and bounce
 * flags are plain fields that nothing shown here acts on.
 */
#include "UIScrollView.h"

#include <algorithm>

using objc::ObjectRef;

Class UIScrollView::cls() { return objc::namedClass<"UIScrollView">(); }

void UIScrollView::setContentOffset(CGPoint offset) {
    // An unchanged offset returns early, so no layout pass is requested.
    if (offset == bounds().origin) return;
    setBoundsOrigin(offset);
    setNeedsLayout();
}

// For example, content 1000 points high in a frame 800 high gives 200; content shorter than the
// frame gives 0 rather than a negative value.
CGFloat UIScrollView::maximumOffsetY() const { return std::max<CGFloat>(0, contentSize.height - frame().size.height); }

namespace {

CGPoint contentOffset(id obj, SEL) { return objc::self<UIScrollView>(obj).contentOffset(); }
void setContentOffset(id obj, SEL, CGPoint offset) { objc::self<UIScrollView>(obj).setContentOffset(offset); }
// The animated flag is ignored, so the offset changes at once.
void setContentOffsetAnimated(id obj, SEL, CGPoint offset, bool) { objc::self<UIScrollView>(obj).setContentOffset(offset); }
CGSize contentSize(id obj, SEL) { return objc::self<UIScrollView>(obj).contentSize; }
// The size is stored without clamping the current offset or requesting layout.
void setContentSize(id obj, SEL, CGSize size) { objc::self<UIScrollView>(obj).contentSize = size; }
bool showsVertical(id obj, SEL) { return objc::self<UIScrollView>(obj).showsVerticalScrollIndicator; }
void setShowsVertical(id obj, SEL, bool on) { objc::self<UIScrollView>(obj).showsVerticalScrollIndicator = on; }
bool alwaysBounceVertical(id obj, SEL) { return objc::self<UIScrollView>(obj).alwaysBounceVertical; }
void setAlwaysBounceVertical(id obj, SEL, bool on) { objc::self<UIScrollView>(obj).alwaysBounceVertical = on; }

objc::ClassRegistration scrollViewClass("UIView", [] {
    objc::ClassBuilder("UIScrollView", "UIView")
        .instances<UIScrollView>()
        .method("contentOffset", &contentOffset)
        .method("setContentOffset:", &setContentOffset)
        .method("setContentOffset:animated:", &setContentOffsetAnimated)
        .method("contentSize", &contentSize)
        .method("setContentSize:", &setContentSize)
        .method("showsVerticalScrollIndicator", &showsVertical)
        .method("setShowsVerticalScrollIndicator:", &setShowsVertical)
        .method("alwaysBounceVertical", &alwaysBounceVertical)
        .method("setAlwaysBounceVertical:", &setAlwaysBounceVertical)
        .build();
});

}  // namespace
