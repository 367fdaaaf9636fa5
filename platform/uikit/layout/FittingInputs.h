#pragma once

#include <initializer_list>
#include <vector>

#include "platform/uikit/UIView.h"

namespace uikit {

// Everything a fitting pass over a view's subtree reads: the views in order,
// their frames, masks, margins, guides, priorities and intrinsic sizes, and
// the constraints kept on them with every field the solver sees. Two equal
// records mean the pass would solve the same system, so a result measured on
// one holds for the other.
class FittingInputs {
public:
    // Records the subtree at `top`, with `extra` values the pass also depends
    // on (its target and priorities). Reuses the storage of the last record.
    void record(UIView* top, std::initializer_list<double> extra);
    void clear();
    bool empty() const { return numbers_.empty(); }
    friend bool operator==(const FittingInputs&, const FittingInputs&) = default;

private:
    void recordView(UIView* view, bool isTop);

    std::vector<double> numbers_;
    std::vector<const void*> objects_;
};

}  // namespace uikit
