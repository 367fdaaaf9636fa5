/*
 * Turns layout attributes into sums of an item's unknowns, builds constraints from anchors or from
 * raw item/attribute values, and registers the anchor and constraint classes with the runtime. An
 * anchor method goes through `constraintTo` or `toConstant` into `NSLayoutConstraint::make`.
 * Activating then finds the nearest common ancestor of the items, installs the constraint there,
 * tells that view's engine if it has one, and schedules a layout pass. The engine reads each
 * constraint through `toSolverConstraint`. Changes to the constant or priority of an active
 * constraint are forwarded to the engine of the view it is installed on.
 */
#include "NSLayoutConstraint.h"

#include <cstdio>

#include "LayoutEngine.h"
#include "platform/uikit/UIKitError.h"
#include "UILayoutGuide.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;
using uikit::Attribute;

namespace uikit {

// `NotAnAttribute`, and any value outside the enum (`constraintWithItems` casts raw longs
// unchecked), falls through to "notAnAttribute".
const char* attributeName(Attribute a) {
    switch (a) {
        case Attribute::Left: return "left";
        case Attribute::Right: return "right";
        case Attribute::Top: return "top";
        case Attribute::Bottom: return "bottom";
        case Attribute::Leading: return "leading";
        case Attribute::Trailing: return "trailing";
        case Attribute::Width: return "width";
        case Attribute::Height: return "height";
        case Attribute::CenterX: return "centerX";
        case Attribute::CenterY: return "centerY";
        case Attribute::NotAnAttribute: break;
    }
    return "notAnAttribute";
}

// Each attribute is a linear sum of left/top/width/height. For example, CenterX with left 10 and
// width 40 reads 10 + 0.5·40 = 30. An unknown attribute gives an empty expression: no terms and
// constant 0.
layout::Expression attributeExpression(const LayoutVariables& v, Attribute a) {
    switch (a) {
        case Attribute::Left:
        case Attribute::Leading: return {{{v.left, 1}}, 0};
        case Attribute::Right:
        case Attribute::Trailing: return {{{v.left, 1}, {v.width, 1}}, 0};
        case Attribute::Top: return {{{v.top, 1}}, 0};
        case Attribute::Bottom: return {{{v.top, 1}, {v.height, 1}}, 0};
        case Attribute::Width: return {{{v.width, 1}}, 0};
        case Attribute::Height: return {{{v.height, 1}}, 0};
        case Attribute::CenterX: return {{{v.left, 1}, {v.width, 0.5}}, 0};
        case Attribute::CenterY: return {{{v.top, 1}, {v.height, 0.5}}, 0};
        case Attribute::NotAnAttribute: break;
    }
    return {};
}

// The pointer is into the item's own `layoutVars`, so it stays valid only while the item lives.
LayoutVariables* layoutVariables(id item) {
    if (auto* view = objc::as<UIView>(item)) return &view->layoutVars;
    if (auto* guide = objc::as<UILayoutGuide>(item)) return &guide->layoutVars;
    return nullptr;
}

UIView* owningView(id item) {
    if (auto* view = objc::as<UIView>(item)) return view;
    // A guide whose owning view is gone yields null; `setActive` then treats the constraint as
    // having no common ancestor.
    if (auto* guide = objc::as<UILayoutGuide>(item)) return guide->owningView.lock().get();
    return nullptr;
}

// Gives "Class:address", then the guide's identifier in quotes when it has one, e.g.
// "UILayoutGuide:0x...'margins'".
std::string itemDescription(id item) {
    if (!item) return "nil";
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(item));
    std::string text = std::string(class_getName(item->isa)) + ":" + address;
    if (auto* guide = objc::as<UILayoutGuide>(item); guide && !guide->identifier.empty())
        text += "'" + guide->identifier + "'";
    return text;
}

}  // namespace uikit

namespace {

enum class AnchorKind { XAxis, YAxis, Dimension };

// Left, right, leading, trailing and centre X all fall to the default, as does `NotAnAttribute`,
// so all of them count as x axis.
AnchorKind kindOf(Attribute a) {
    switch (a) {
        case Attribute::Top:
        case Attribute::Bottom:
        case Attribute::CenterY: return AnchorKind::YAxis;
        case Attribute::Width:
        case Attribute::Height: return AnchorKind::Dimension;
        default: return AnchorKind::XAxis;
    }
}

// Together these reject relating leading/trailing to left/right, while centre X relates to both
// families.
bool isDirectional(Attribute a) { return a == Attribute::Leading || a == Attribute::Trailing; }
bool isAbsolute(Attribute a) { return a == Attribute::Left || a == Attribute::Right; }

// The nearest view that holds both (or the one) of a constraint's items.
UIView* commonAncestor(UIView* a, UIView* b) {
    // With one item null, the other view is its own ancestor. Otherwise the search climbs from `a`
    // and stops at the first view that contains `b`. It returns null when the two are in different
    // trees.
    if (!a || !b) return a ? a : b;
    for (UIView* v = a; v; v = v->superview().get())
        if (v->contains(b)) return v;
    return nullptr;
}

std::string anchorDescription(id item, Attribute a) {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(item));
    // The kind picks the class name the platform shows for the anchor, matching the class
    // `NSLayoutAnchor::make` instantiates.
    const char* kind = kindOf(a) == AnchorKind::XAxis   ? "NSLayoutXAxisAnchor"
                       : kindOf(a) == AnchorKind::YAxis ? "NSLayoutYAxisAnchor"
                                                        : "NSLayoutDimension";
    return std::string("<") + kind + " \"" + uikit::itemDescription(item) + "." + uikit::attributeName(a) + "\">";
}

std::string number(double v) {
    char text[32];
    // %g keeps descriptions short: 100 prints "100" and 0.5 prints "0.5", but very large or small
    // values switch to exponent form.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

Class NSLayoutConstraint::cls() { return objc::namedClass<"NSLayoutConstraint">(); }

objc::Ref<NSLayoutConstraint> NSLayoutConstraint::make(id first, Attribute firstAttribute, uikit::Relation relation,
                                                       id second, Attribute secondAttribute, double multiplier,
                                                       double constant) {
    auto c = objc::make<NSLayoutConstraint>(cls());
    c->firstItem = first;
    c->firstAttribute = firstAttribute;
    c->relation = relation;
    c->secondItem = second;
    // Without a second item the second attribute is forced to `NotAnAttribute`, whatever the
    // caller passed.
    c->secondAttribute = second ? secondAttribute : Attribute::NotAnAttribute;
    c->multiplier = multiplier;
    c->constant = constant;
    return c;
}

void NSLayoutConstraint::setActive(bool on) {
    if (on == active) return;
    // The strong reference keeps this constraint alive while the ancestor installs or uninstalls
    // it, in case that view's reference is the last one.
    objc::Ref<NSLayoutConstraint> keep(this);
    auto first = firstItem.lock(), second = secondItem.lock();
    if (on) {
        UIView* a = uikit::owningView(first.get());
        UIView* b = uikit::owningView(second.get());
        // An item that is present but is neither a view nor an owned guide makes activation fail,
        // rather than being ignored. Two null items also reach the exception, because
        // `commonAncestor(nullptr, nullptr)` is null.
        UIView* ancestor = (first && !a) || (second && !b) ? nullptr : commonAncestor(a, b);
        if (!ancestor) {
            throw uikit::UIKitException("Unable to activate constraint with anchors " +
                                        anchorDescription(first.get(), firstAttribute) + " and " +
                                        anchorDescription(second.get(), secondAttribute) +
                                        " because they have no common ancestor.  Does the constraint or its "
                                        "anchors reference items in different view hierarchies?  That's illegal.");
        }
        // `active` and `installedOn` are set before the engine is told, and an exception above
        // leaves both unchanged.
        active = true;
        installedOn = ancestor;
        ancestor->installConstraint(this);
        // A view with no engine only keeps the constraint installed; its layout pass is still
        // scheduled.
        if (auto* engine = ancestor->layoutEngine()) engine->activate(this);
        ancestor->scheduleLayoutPass();
        return;
    }
    // The flag is cleared first. The engine is told and the pass scheduled while the view still
    // holds the constraint, and only then is it uninstalled.
    active = false;
    if (auto view = installedOn.lock()) {
        if (auto* engine = view->layoutEngine()) engine->deactivate(this);
        view->scheduleLayoutPass();
        view->uninstallConstraint(this);
    }
    // Cleared even when the installing view is already gone.
    installedOn = objc::WeakRef<UIView>();
}

void NSLayoutConstraint::setConstant(double value) {
    // Only exact equality is skipped. On an inactive constraint the value is simply stored, and
    // `toSolverConstraint` picks it up at activation.
    if (value == constant) return;
    constant = value;
    if (!active) return;
    if (auto view = installedOn.lock()) {
        if (auto* engine = view->layoutEngine()) engine->constantChanged(this);
        view->scheduleLayoutPass();
    }
}

// Builds `first − multiplier·second − constant` against zero. For example, a.width == 2·b.width +
// 10 becomes a.width − 2·b.width − 10 == 0. A dead or non-layout item contributes no terms. A
// variable named on both sides stays as two terms, which the solver's rows merge.
layout::Constraint NSLayoutConstraint::toSolverConstraint() const {
    auto first = firstItem.lock(), second = secondItem.lock();
    layout::Expression e;
    if (auto* v = uikit::layoutVariables(first.get())) e = uikit::attributeExpression(*v, firstAttribute);
    if (auto* v = uikit::layoutVariables(second.get())) {
        for (auto& t : uikit::attributeExpression(*v, secondAttribute).terms)
            e.terms.push_back({t.variable, -multiplier * t.coefficient});
    }
    e.constant = -constant;
    auto r = relation == uikit::Relation::LessOrEqual  ? layout::Relation::LessOrEqual
             : relation == uikit::Relation::Equal      ? layout::Relation::Equal
                                                       : layout::Relation::GreaterOrEqual;
    // Priorities of 1000 or more map to the solver's required strength; any lower priority is used
    // directly as a strength, so 750 stays 750.
    double strength = priority >= uikit::kPriorityRequired ? layout::strength::required : priority;
    return layout::Constraint(std::move(e), r, strength);
}

// Reads like "<NSLayoutConstraint:0x... UIView:0x....width == 2*UIView:0x....height + 10 @750
// (active)>". A multiplier of 1 and a constant of 0 are omitted, and a constraint without a second
// item prints only its constant.
std::string NSLayoutConstraint::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    auto first = firstItem.lock(), second = secondItem.lock();
    std::string text = std::string("<NSLayoutConstraint:") + address + " " + uikit::itemDescription(first.get()) +
                       "." + uikit::attributeName(firstAttribute);
    text += relation == uikit::Relation::Equal ? " == " : relation == uikit::Relation::LessOrEqual ? " <= " : " >= ";
    if (second) {
        if (multiplier != 1) text += number(multiplier) + "*";
        text += uikit::itemDescription(second.get()) + "." + uikit::attributeName(secondAttribute);
        if (constant > 0) text += " + " + number(constant);
        if (constant < 0) text += " - " + number(-constant);
    } else {
        text += number(constant);
    }
    if (priority < uikit::kPriorityRequired) text += " @" + number(priority);
    text += active ? "   (active)>" : "   (inactive)>";
    return text;
}

objc::Ref<NSLayoutAnchor> NSLayoutAnchor::make(id item, Attribute attribute) {
    const char* name = kindOf(attribute) == AnchorKind::XAxis   ? "NSLayoutXAxisAnchor"
                       : kindOf(attribute) == AnchorKind::YAxis ? "NSLayoutYAxisAnchor"
                                                                : "NSLayoutDimension";
    // The anchor's class follows its kind, so only width and height anchors answer the constant
    // and multiplier methods registered on `NSLayoutDimension`.
    auto anchor = objc::make<NSLayoutAnchor>(objc::requireClass(name));
    anchor->item = item;
    anchor->attribute = attribute;
    return anchor;
}

namespace {

// Anchors of different kinds, or a leading/trailing anchor with a left/right
// one, cannot be related: the platform raises.
ObjectRef constraintTo(id obj, uikit::Relation r, id other, double multiplier, double constant) {
    // `obj` is the receiving anchor. `other` may be any object and is checked below. Either item
    // may already be gone, in which case a null item goes into the constraint.
    auto& a = objc::self<NSLayoutAnchor>(obj);
    auto* b = objc::as<NSLayoutAnchor>(other);
    auto item = a.item.lock();
    if (!b) throw uikit::UIKitException("NSLayoutConstraint needs an anchor to relate to");
    auto otherItem = b->item.lock();
    // For example, leading with left raises, leading with centre X is allowed, and top with width
    // raises because the kinds differ.
    if (kindOf(a.attribute) != kindOf(b->attribute) || (isDirectional(a.attribute) && isAbsolute(b->attribute)) ||
        (isAbsolute(a.attribute) && isDirectional(b->attribute))) {
        throw uikit::UIKitException("A constraint cannot be made between " +
                                    anchorDescription(item.get(), a.attribute) + " and " +
                                    anchorDescription(otherItem.get(), b->attribute) +
                                    " because they are not of compatible kinds.");
    }
    return NSLayoutConstraint::make(item.get(), a.attribute, r, otherItem.get(), b->attribute, multiplier, constant);
}

ObjectRef toConstant(id obj, uikit::Relation r, double constant) {
    auto& a = objc::self<NSLayoutAnchor>(obj);
    auto item = a.item.lock();
    // A size against a constant: `widthAnchor constraintEqualToConstant:100` gives width − 100 ==
    // 0, with no second item and a multiplier of 0.
    return NSLayoutConstraint::make(item.get(), a.attribute, r, nullptr, Attribute::NotAnAttribute, 0, constant);
}

using R = uikit::Relation;

ObjectRef equalTo(id o, SEL, id b) { return constraintTo(o, R::Equal, b, 1, 0); }
ObjectRef equalToConstant(id o, SEL, id b, double c) { return constraintTo(o, R::Equal, b, 1, c); }
ObjectRef lessThan(id o, SEL, id b) { return constraintTo(o, R::LessOrEqual, b, 1, 0); }
ObjectRef lessThanConstant(id o, SEL, id b, double c) { return constraintTo(o, R::LessOrEqual, b, 1, c); }
ObjectRef greaterThan(id o, SEL, id b) { return constraintTo(o, R::GreaterOrEqual, b, 1, 0); }
ObjectRef greaterThanConstant(id o, SEL, id b, double c) { return constraintTo(o, R::GreaterOrEqual, b, 1, c); }
ObjectRef equalToMultiplier(id o, SEL, id b, double m) { return constraintTo(o, R::Equal, b, m, 0); }
ObjectRef equalToMultiplierConstant(id o, SEL, id b, double m, double c) { return constraintTo(o, R::Equal, b, m, c); }
ObjectRef dimensionEqual(id o, SEL, double c) { return toConstant(o, R::Equal, c); }
ObjectRef dimensionLess(id o, SEL, double c) { return toConstant(o, R::LessOrEqual, c); }
ObjectRef dimensionGreater(id o, SEL, double c) { return toConstant(o, R::GreaterOrEqual, c); }
ObjectRef anchorItem(id o, SEL) { return objc::self<NSLayoutAnchor>(o).item.lock(); }

bool isActive(id o, SEL) { return objc::self<NSLayoutConstraint>(o).active; }
void setActive(id o, SEL, bool on) { objc::self<NSLayoutConstraint>(o).setActive(on); }
double constantOf(id o, SEL) { return objc::self<NSLayoutConstraint>(o).constant; }
void setConstant(id o, SEL, double c) { objc::self<NSLayoutConstraint>(o).setConstant(c); }
double priorityOf(id o, SEL) { return objc::self<NSLayoutConstraint>(o).priority; }
// As on a device, a required constraint cannot be made optional once active.
void setPriority(id o, SEL, double p) {
    // Crossing the 1000 boundary is refused on an active constraint, so 1000 → 999 raises. Any
    // other change to an active constraint deactivates it, sets the value and reactivates it, so
    // the engine re-reads it at the new strength; 750 → 250 takes that path. An inactive
    // constraint just stores the value.
    auto& c = objc::self<NSLayoutConstraint>(o);
    bool wasRequired = c.priority >= uikit::kPriorityRequired, required = p >= uikit::kPriorityRequired;
    if (c.active && wasRequired != required)
        throw uikit::UIKitException("Mutating a priority from required to not on an installed constraint (or "
                                    "vice-versa) is not supported.  You passed priority " + number(p) +
                                    " and the existing priority was " + number(c.priority) + ".");
    if (c.active && p != c.priority) {
        c.setActive(false);
        c.priority = p;
        c.setActive(true);
    } else {
        c.priority = p;
    }
}
double multiplierOf(id o, SEL) { return objc::self<NSLayoutConstraint>(o).multiplier; }
ObjectRef firstItem(id o, SEL) { return objc::self<NSLayoutConstraint>(o).firstItem.lock(); }
ObjectRef secondItem(id o, SEL) { return objc::self<NSLayoutConstraint>(o).secondItem.lock(); }
long firstAttribute(id o, SEL) { return static_cast<long>(objc::self<NSLayoutConstraint>(o).firstAttribute); }
long secondAttribute(id o, SEL) { return static_cast<long>(objc::self<NSLayoutConstraint>(o).secondAttribute); }
long relationOf(id o, SEL) { return static_cast<long>(objc::self<NSLayoutConstraint>(o).relation); }
ObjectRef descriptionOf(id o, SEL) { return objc::str(objc::self<NSLayoutConstraint>(o).description()); }

// A non-array argument is ignored and elements that are not constraints are skipped. If activating
// one element raises, the elements before it stay active and the rest are not reached.
void setAll(id list, bool on) {
    auto* array = objc::as<NSArray>(list);
    if (!array) return;
    for (auto& item : array->items)
        if (auto* c = objc::as<NSLayoutConstraint>(item.get())) c->setActive(on);
}
void activateConstraints(id, SEL, id list) { setAll(list, true); }
void deactivateConstraints(id, SEL, id list) { setAll(list, false); }

ObjectRef constraintWithItems(id, SEL, id first, long firstAttr, long relation, id second, long secondAttr,
                              double multiplier, double constant) {
    // The raw longs are cast to the enums without range checks.
    return NSLayoutConstraint::make(first, Attribute(firstAttr), uikit::Relation(relation), second,
                                    Attribute(secondAttr), multiplier, constant);
}

// The base anchor class carries the relating methods that all three kinds share. Only the
// dimension subclass adds constants and multipliers; the x and y axis subclasses add nothing.
objc::ClassRegistration anchorClass("NSObject", [] {
    objc::ClassBuilder("NSLayoutAnchor", "NSObject")
        .instances<NSLayoutAnchor>()
        .method("item", &anchorItem)
        .method("constraintEqualToAnchor:", &equalTo)
        .method("constraintEqualToAnchor:constant:", &equalToConstant)
        .method("constraintLessThanOrEqualToAnchor:", &lessThan)
        .method("constraintLessThanOrEqualToAnchor:constant:", &lessThanConstant)
        .method("constraintGreaterThanOrEqualToAnchor:", &greaterThan)
        .method("constraintGreaterThanOrEqualToAnchor:constant:", &greaterThanConstant)
        .build();
    objc::ClassBuilder("NSLayoutXAxisAnchor", "NSLayoutAnchor").build();
    objc::ClassBuilder("NSLayoutYAxisAnchor", "NSLayoutAnchor").build();
    objc::ClassBuilder("NSLayoutDimension", "NSLayoutAnchor")
        .method("constraintEqualToConstant:", &dimensionEqual)
        .method("constraintLessThanOrEqualToConstant:", &dimensionLess)
        .method("constraintGreaterThanOrEqualToConstant:", &dimensionGreater)
        .method("constraintEqualToAnchor:multiplier:", &equalToMultiplier)
        .method("constraintEqualToAnchor:multiplier:constant:", &equalToMultiplierConstant)
        .build();
});

objc::ClassRegistration constraintClass("NSObject", [] {
    // Class methods take arrays or raw attribute values, and the instance accessors read or
    // forward to the C++ fields above.
    objc::ClassBuilder("NSLayoutConstraint", "NSObject")
        .instances<NSLayoutConstraint>()
        .classMethod("activateConstraints:", &activateConstraints)
        .classMethod("deactivateConstraints:", &deactivateConstraints)
        .classMethod("constraintWithItem:attribute:relatedBy:toItem:attribute:multiplier:constant:",
                     &constraintWithItems)
        .method("isActive", &isActive)
        .method("setActive:", &setActive)
        .method("constant", &constantOf)
        .method("setConstant:", &setConstant)
        .method("priority", &priorityOf)
        .method("setPriority:", &setPriority)
        .method("multiplier", &multiplierOf)
        .method("firstItem", &firstItem)
        .method("secondItem", &secondItem)
        .method("firstAttribute", &firstAttribute)
        .method("secondAttribute", &secondAttribute)
        .method("relation", &relationOf)
        .method("description", &descriptionOf)
        .build();
});

}  // namespace

namespace uikit {

namespace {
objc::ObjectRef anchor(id item, Attribute attribute) { return NSLayoutAnchor::make(item, attribute); }
}  // namespace

// Each anchor getter makes a new anchor object on every call, holding the receiver weakly with a
// fixed attribute.
objc::ClassBuilder& withAnchorMethods(objc::ClassBuilder& builder) {
    using A = Attribute;
    return builder.method("leftAnchor", +[](id o, SEL) { return anchor(o, A::Left); })
        .method("rightAnchor", +[](id o, SEL) { return anchor(o, A::Right); })
        .method("topAnchor", +[](id o, SEL) { return anchor(o, A::Top); })
        .method("bottomAnchor", +[](id o, SEL) { return anchor(o, A::Bottom); })
        .method("leadingAnchor", +[](id o, SEL) { return anchor(o, A::Leading); })
        .method("trailingAnchor", +[](id o, SEL) { return anchor(o, A::Trailing); })
        .method("widthAnchor", +[](id o, SEL) { return anchor(o, A::Width); })
        .method("heightAnchor", +[](id o, SEL) { return anchor(o, A::Height); })
        .method("centerXAnchor", +[](id o, SEL) { return anchor(o, A::CenterX); })
        .method("centerYAnchor", +[](id o, SEL) { return anchor(o, A::CenterY); });
}

}  // namespace uikit
