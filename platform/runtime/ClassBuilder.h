#pragma once

// Defining a class from C++: a builder for the class, its instances' C++ type,
// its methods and instance variables, and registration at load time in
// whatever order a library's static initialisers run.

#include <string_view>

#include "Runtime.h"

namespace objc {

// Whether a plain `init` makes a working instance of a C++-backed class. When
// its C++ object needs more than its constructor gives (a store to load, a
// queue to start), `init` answers nil and the class's own makers are the way.
enum class PlainInit { works, givesNil };

template <class T>
objc_object* factoryFor() {
    return new T();
}

// Defines a class at load time as soon as its superclass exists, whatever the
// order in which a library's static initialisers run. A registration still
// waiting when the process ends is reported, naming the class when given.
struct ClassRegistration {
    ClassRegistration(std::string_view superclass, void (*define)());
    ClassRegistration(std::string_view name, std::string_view superclass, void (*define)());
};

class ClassBuilder {
public:
    ClassBuilder(std::string_view name, std::string_view superclass);
    ClassBuilder(std::string_view name, Class superclass);
    template <class T>
    ClassBuilder& instances(PlainInit plainInit = PlainInit::works) {
        setInstances(&factoryFor<T>, plainInit);
        return *this;
    }
    ClassBuilder& ivar(std::string_view name) {
        class_addIvar(cls_, name);
        return *this;
    }
    template <class F>
    ClassBuilder& method(std::string_view sel, F imp) {
        add(cls_, sel, ImpTraits<F>::signature(), reinterpret_cast<GenericImp>(imp));
        return *this;
    }
    template <class F>
    ClassBuilder& classMethod(std::string_view sel, F imp) {
        add(object_getClass(cls_), sel, ImpTraits<F>::signature(),
            reinterpret_cast<GenericImp>(imp));
        return *this;
    }
    Class build();

private:
    void setInstances(ObjectFactory factory, PlainInit plainInit);
    static void add(Class cls, std::string_view sel, const Signature& sig, GenericImp imp);
    Class cls_;
};

}  // namespace objc
