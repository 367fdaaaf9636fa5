// The layout solver on a chain of 1,000 views, each pinned to the one before,
// solved from scratch and again after one constant changes; then the same
// chain through views and anchors (the engine built, solved and its frames
// applied). Each is measured against the frame budget of a 120 Hz display: the
// "frame share" counter is the time per layout over 8.33 ms, and the budget
// itself runs as the baseline.
#include <benchmark/benchmark.h>

#include <chrono>

#include "FrameBudget.h"
#include "platform/uikit/layout/NSLayoutConstraint.h"
#include "platform/uikit/layout/Solver.h"

namespace {

// Each view is 20 wide and follows the previous one by a gap of 8. The last view's left edge is
// therefore (kViews - 1) * 28 = 27,972, which both constant-change checks rely on.
constexpr int kViews = 1000;

using layout::Constraint;
using layout::Relation;
using layout::Solver;
using layout::Variable;

// Each constraint is an expression held equal to zero, so its constant is the negated target:
// width - 20 == 0 fixes the width at 20.
struct Chain {
    std::vector<std::array<Variable, 4>> views;  // left, top, width, height
    std::vector<Constraint> constraints;
    // This is a copy of the gap constraint between views 0 and 1, which
    // BM_SolverChainConstantChange passes to setConstant.
    Constraint firstGap;

    Chain() {
        views.resize(kViews);
        for (int i = 0; i < kViews; ++i) {
            auto& [left, top, width, height] = views[i];
            constraints.emplace_back(layout::Expression{{{width, 1}}, -20}, Relation::Equal);
            constraints.emplace_back(layout::Expression{{{height, 1}}, -20}, Relation::Equal);
            // View 0 is pinned to left 0 and top 0, which anchors the whole chain; every later
            // view is placed relative to its predecessor.
            if (i == 0) {
                constraints.emplace_back(layout::Expression{{{left, 1}}, 0}, Relation::Equal);
                constraints.emplace_back(layout::Expression{{{top, 1}}, 0}, Relation::Equal);
                continue;
            }
            auto& previous = views[i - 1];
            // left == previous.left + previous.width + 8; top == previous.top
            constraints.emplace_back(layout::Expression{{{left, 1}, {previous[0], -1}, {previous[2], -1}}, -8},
                                     Relation::Equal);
            // Only the first gap is kept, so changing it shifts every later view by the same
            // amount.
            if (i == 1) firstGap = constraints.back();
            constraints.emplace_back(layout::Expression{{{top, 1}, {previous[1], -1}}, 0}, Relation::Equal);
        }
    }
};

BENCHMARK(BM_FrameBudget120Hz)->Unit(benchmark::kMillisecond)->Iterations(20);

// Building the Chain is excluded by pausing the timer. The sum from timed, which covers only
// adding constraints to a new Solver and solving, goes to reportFrameShare.
void BM_SolverChainFromScratch(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Chain chain;
        state.ResumeTiming();
        seconds += timed([&] {
            Solver solver;
            for (auto& c : chain.constraints) solver.addConstraint(c);
            solver.updateVariables();
        });
    }
    reportFrameShare(state, seconds);
}
BENCHMARK(BM_SolverChainFromScratch)->Unit(benchmark::kMillisecond);

// The solver is built once, outside the loop, so each iteration times only one constant change and
// re-solve.
void BM_SolverChainConstantChange(benchmark::State& state) {
    Chain chain;
    Solver solver;
    for (auto& c : chain.constraints) solver.addConstraint(c);
    double gap = 8, seconds = 0;
    for (auto _ : state) {
        // The gap alternates between 8 and 12, so each iteration gives a real change. The constant
        // is passed as -gap because of the expression's zero form.
        gap = gap == 8 ? 12 : 8;
        seconds += timed([&] {
            solver.setConstant(chain.firstGap, -gap);
            solver.updateVariables();
        });
    }
    // After the loop, gap holds the last value set. With 12, the last view sits at 27,972 + 4 =
    // 27,976, and with 8 at 27,972.
    if (chain.views.back()[0].value() != (kViews - 1) * 28.0 + (gap - 8)) state.SkipWithError("wrong layout");
    reportFrameShare(state, seconds);
}
BENCHMARK(BM_SolverChainConstantChange)->Unit(benchmark::kMicrosecond);

// The chain as views: each view's leading pinned 8 after the previous one's trailing.
struct ViewChain {
    objc::Ref<UIView> root = UIView::make(CGRectMake(0, 0, 390, 844));
    objc::ObjectRef firstGap;

    // This sends the selector named by the given string to the view and returns the anchor object
    // it answers.
    static objc::ObjectRef anchor(id item, const char* name) {
        return objc::send<objc::ObjectRef>(item, sel_registerName(name));
    }
    ViewChain() {
        UIView* previous = root.get();
        for (int i = 0; i < kViews; ++i) {
            auto view = UIView::make();
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            root->addSubview(view.get());
            // The first view's leading edge is pinned to the root's leading edge with constant 0.
            // Every other view is pinned to its predecessor's trailing edge with constant 8.
            bool first = previous == root.get();
            auto gap = objc::send<objc::ObjectRef>(anchor(view.get(), "leadingAnchor"),
                                                   SEL_("constraintEqualToAnchor:constant:"),
                                                   anchor(previous, first ? "leadingAnchor" : "trailingAnchor"),
                                                   first ? 0.0 : 8.0);
            auto top = objc::send<objc::ObjectRef>(anchor(view.get(), "topAnchor"), SEL_("constraintEqualToAnchor:"),
                                                   anchor(previous, "topAnchor"));
            auto width = objc::send<objc::ObjectRef>(anchor(view.get(), "widthAnchor"),
                                                     SEL_("constraintEqualToConstant:"), 20.0);
            auto height = objc::send<objc::ObjectRef>(anchor(view.get(), "heightAnchor"),
                                                      SEL_("constraintEqualToConstant:"), 20.0);
            // A constraint takes part in layout only once it is activated, so all four are
            // activated here.
            for (auto& c : {gap, top, width, height}) objc::send(c, SEL_("setActive:"), true);
            if (i == 1) firstGap = gap;
            previous = view.get();
        }
    }
};

// The chain is built once. Invalidating the engine and marking layout as needed each iteration
// makes layoutIfNeeded rebuild and solve from scratch, and only that call is timed.
void BM_ViewChainFromScratch(benchmark::State& state) {
    ViewChain chain;
    double seconds = 0;
    for (auto _ : state) {
        chain.root->invalidateLayoutEngine();
        chain.root->setNeedsLayout();
        seconds += timed([&] { chain.root->layoutIfNeeded(); });
    }
    reportFrameShare(state, seconds);
}
BENCHMARK(BM_ViewChainFromScratch)->Unit(benchmark::kMillisecond);

void BM_ViewChainConstantChange(benchmark::State& state) {
    ViewChain chain;
    // This first layout is done before the loop, so no timed iteration includes building the
    // engine.
    chain.root->layoutIfNeeded();
    double gap = 8, seconds = 0;
    for (auto _ : state) {
        gap = gap == 8 ? 12 : 8;
        seconds += timed([&] {
            objc::send(chain.firstGap, SEL_("setConstant:"), gap);
            chain.root->layoutIfNeeded();
        });
    }
    // This check expects the same value as the solver check, read here from the last subview's
    // frame origin.
    if (chain.root->subviews().back()->frame().origin.x != (kViews - 1) * 28.0 + (gap - 8))
        state.SkipWithError("wrong layout");
    reportFrameShare(state, seconds);
}
BENCHMARK(BM_ViewChainConstantChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
