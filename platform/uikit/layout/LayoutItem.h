#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/uikit/layout/Solver.h"

struct UIView;

namespace uikit {

// Layout attributes, with the platform's values (NSLayoutAttribute).
enum class Attribute : long {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,
    Trailing = 6,
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
};
const char* attributeName(Attribute a);

// The unknowns of a view or a layout guide, in the coordinates of the root of
// its view tree.
struct LayoutVariables {
    layout::Variable left{"left"}, top{"top"}, width{"width"}, height{"height"};
    CGRect rect() const { return CGRectMake(left.value(), top.value(), width.value(), height.value()); }
};

// The attribute as a sum of the item's unknowns (right is left + width...).
// Leading and trailing are left and right: the device writes left to right.
layout::Expression attributeExpression(const LayoutVariables& v, Attribute a);

// The unknowns of a view or guide; nothing for other objects.
LayoutVariables* layoutVariables(id item);
// The view itself, or the view that owns a guide.
UIView* owningView(id item);

}  // namespace uikit
