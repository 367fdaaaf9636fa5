/*
 * Implements the Widget class that SessionTest scenarios send messages to. Each function takes the
 * receiver and selector first, as method implementations do, and widgetClass registers them under
 * their selectors once. Instances carry a count set by initWithCount:.
 */
#include "SimTestSupport.h"

#include <cstring>

namespace {

// Valid only on instances of the built class, whose storage is Widget because of
// instances<Widget>().
Widget& widget(id self) { return *objc::as<Widget>(self); }

objc::ObjectRef make(id cls, SEL) { return objc::makeObject(static_cast<Class>(cls)); }
objc::ObjectRef initWithCount(id self, SEL, long count) {
    // Answering nil refuses the init, so a scenario can check that a negative count fails.
    if (count < 0) return nullptr;
    widget(self).count = count;
    return self;
}
unsigned long count(id self, SEL) { return static_cast<unsigned long>(widget(self).count); }
void ping(id self, SEL) { platform::NSLog("ping " + std::to_string(widget(self).count)); }
double area(id, SEL, CGRect r) { return r.size.width * r.size.height; }
double scaleBy(id, SEL, double a, double b) { return a * b; }
bool flip(id, SEL, bool b) { return !b; }
objc::ObjectRef echo(id, SEL, id object) { return object; }
CGRect frame(id, SEL) { return CGRectMake(1, 2, 3, 4.5); }
unsigned long measure(id, SEL, const char* text) { return text ? std::strlen(text) : 0; }

}  // namespace

Class widgetClass() {
    // The function-local static builds the class on the first call only; SessionTest's constructor
    // calls it so the class exists before any scenario line runs.
    static Class cls = objc::ClassBuilder("Widget", "NSObject")
                           .instances<Widget>()
                           .classMethod("make", &make)
                           .method("initWithCount:", &initWithCount)
                           .method("count", &count)
                           .method("ping", &ping)
                           .method("area:", &area)
                           .method("scale:by:", &scaleBy)
                           .method("flip:", &flip)
                           .method("echo:", &echo)
                           .method("frame", &frame)
                           .method("measure:", &measure)
                           .build();
    return cls;
}
