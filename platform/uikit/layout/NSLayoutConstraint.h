#pragma once

#include <string>

#include "LayoutItem.h"
#include "platform/uikit/UIView.h"

namespace uikit {
// Relations, with the platform's values (NSLayoutRelation).
enum class Relation : long { LessOrEqual = -1, Equal = 0, GreaterOrEqual = 1 };
}  // namespace uikit

// `first.attribute relation multiplier * second.attribute + constant`, at a
// priority (required, 1000, by default). Items are views or layout guides,
// held weakly as on a device. An active constraint is kept on the nearest
// common ancestor of its items and solved by that tree's engine.
struct NSLayoutConstraint : objc_object {
    objc::WeakRef<objc_object> firstItem, secondItem;
    uikit::Attribute firstAttribute = uikit::Attribute::NotAnAttribute;
    uikit::Attribute secondAttribute = uikit::Attribute::NotAnAttribute;
    uikit::Relation relation = uikit::Relation::Equal;
    double multiplier = 1;
    double constant = 0;
    double priority = uikit::kPriorityRequired;
    bool active = false;
    objc::WeakRef<UIView> installedOn;

    static Class cls();
    static objc::Ref<NSLayoutConstraint> make(id first, uikit::Attribute firstAttribute, uikit::Relation relation,
                                              id second, uikit::Attribute secondAttribute, double multiplier,
                                              double constant);
    // Activating raises when the items have no common ancestor.
    void setActive(bool on);
    void setConstant(double value);
    // As the platform describes it: "<NSLayoutConstraint:0x... UIView:0x....height == 100   (active)>".
    std::string description() const;
    // The constraint as the solver reads it, over the items' unknowns.
    layout::Constraint toSolverConstraint() const;
};

// An anchor: one attribute of a view or guide, from which constraints are made.
// The kind (x axis, y axis, dimension) is the anchor's class.
struct NSLayoutAnchor : objc_object {
    objc::WeakRef<objc_object> item;
    uikit::Attribute attribute = uikit::Attribute::NotAnAttribute;
    static objc::Ref<NSLayoutAnchor> make(id item, uikit::Attribute attribute);
};

namespace uikit {
// How the platform names a view or guide in descriptions: "UIView:0x...".
std::string itemDescription(id item);
// Adds the ten anchors (left, right, top, bottom, leading, trailing, width,
// height, centre X and Y) that views and layout guides both answer.
objc::ClassBuilder& withAnchorMethods(objc::ClassBuilder& builder);
}  // namespace uikit
