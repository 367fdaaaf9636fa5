/*
 * Implements the HooksTest helpers: setSwitch stores a bool in the standard user defaults,
 * hostObject makes an instance of a required class by name, and drain drains the shared main
 * queue.
 */
#include "HooksTestSupport.h"

void HooksTest::setSwitch(const char* key, bool on) {
    objc::ObjectRef defaults =
        objc::send<objc::ObjectRef>(objc::requireClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    objc::send(defaults, SEL_("setBool:forKey:"), on, objc::str(key));
}

objc::ObjectRef HooksTest::hostObject(const char* className) { return objc::makeObject(objc::requireClass(className)); }

void HooksTest::drain() { platform::MainQueue::shared().drain(); }
