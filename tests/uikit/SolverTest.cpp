/*
 * Exercises the layout constraint solver through its public calls. Each constraint is an
 * expression related to zero with a strength: a sum of coefficient-times-variable terms plus a
 * constant, so `x == 10` is written as `x - 10 == 0`. Tests add, change in place with setConstant
 * or suggestValue, and remove constraints and edit variables. They read each Variable's value only
 * after updateVariables has run. Weaker constraints give way to stronger and required ones. Each
 * misuse throws its own error type naming what it was given.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/uikit/layout/Solver.h"

using namespace layout;

namespace {

// `a*x + b*y + c  relation  0`, built tersely.
Constraint make(std::vector<Term> terms, double constant, Relation r, double s = strength::required) {
    // The constant carries the opposite sign of the target value, because the relation compares
    // the whole expression with zero: make({{x, 1}}, -10, Equal) means x - 10 == 0, and a default
    // strength makes the constraint required.
    return Constraint(Expression{std::move(terms), constant}, r, s);
}

}  // namespace

// The required ones are left == 10 and width >= 100. The weak right == 150 at strength 500 can
// still be met, because width takes up the slack: 150 - 10 = 140, which is at least 100.
TEST(Solver, RequiredEqualitiesAndInequalitiesHold) {
    Solver solver;
    Variable left("left"), width("width"), right("right");
    solver.addConstraint(make({{left, 1}}, -10, Relation::Equal));                       // left == 10
    solver.addConstraint(make({{width, 1}}, -100, Relation::GreaterOrEqual));            // width >= 100
    solver.addConstraint(make({{right, 1}, {left, -1}, {width, -1}}, 0, Relation::Equal));  // right == left + width
    solver.addConstraint(make({{right, 1}}, -150, Relation::Equal, 500));                // right == 150, weak
    // Values are read from the variables only after this call, which writes the current solution
    // into them.
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(left.value(), 10);
    EXPECT_DOUBLE_EQ(width.value(), 140);
    EXPECT_DOUBLE_EQ(right.value(), 150);

    // A stronger wish the other way wins over the weaker one.
    solver.addConstraint(make({{right, 1}}, -300, Relation::Equal, 750));
    // At 750, right == 300 now outweighs right == 150 at 500; the required right == left + width
    // then gives width 290, still at least 100.
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(right.value(), 300);
}

// A weak x == 10 at 250 loses to the required x >= 50 while both are present, and wins again once
// the floor is removed.
TEST(Solver, RemovingAConstraintGivesBackTheWeakerSolution) {
    Solver solver;
    Variable x("x");
    auto weak = make({{x, 1}}, -10, Relation::Equal, 250);
    auto floor = make({{x, 1}}, -50, Relation::GreaterOrEqual);
    solver.addConstraint(weak);
    solver.addConstraint(floor);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 50);
    // Removing by the same Constraint object that was added; hasConstraint below confirms it is
    // gone.
    solver.removeConstraint(floor);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);
    EXPECT_FALSE(solver.hasConstraint(floor));
}

// Checks a thrown error: its exact type and what it names.
using ErrorCheck = std::function<void(std::exception_ptr)>;

// Builds a check that rethrows the captured exception and expects exactly Error. It compares the
// constraint the error names with `expected` by id(). Any other std::exception is reported with
// its message as a test failure.
template <class Error>
ErrorCheck namesConstraint(Constraint expected) {
    return [expected](std::exception_ptr thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const Error& e) {
            // Compares ids, since the error holds its own Constraint value rather than the test's
            // object.
            EXPECT_EQ(e.constraint().id(), expected.id());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another error: " << e.what();
        }
    };
}

// Same shape as namesConstraint, for errors that name a Variable; the variables are compared with
// ==.
template <class Error>
ErrorCheck namesVariable(Variable expected) {
    return [expected](std::exception_ptr thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const Error& e) {
            EXPECT_EQ(e.variable(), expected);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another error: " << e.what();
        }
    };
}

// Each misuse throws its own type, naming the constraint or variable it was
// given, and leaves the solver as it was.
TEST(Solver, EachMisuseThrowsItsOwnError) {
    // Each case below runs on a fresh solver holding `pin` (x == 10) and an edit on y at 500. The
    // duplicate cases re-add exactly those, and the other cases collide with them.
    Variable x("x"), y("y");
    auto pin = make({{x, 1}}, -10, Relation::Equal);              // x == 10
    // Strength 250 and never added, so removing it can only fail as unknown.
    auto stranger = make({{x, 1}}, -20, Relation::Equal, 250);    // never added
    auto conflicting = make({{x, 1}}, -30, Relation::Equal);      // x == 30
    // Starts at x >= 5, which agrees with x == 10. The case then moves its constant to -50, making
    // x >= 50, which contradicts the required x == 10.
    auto floor = make({{x, 1}}, -5, Relation::GreaterOrEqual);    // x >= 5, moved to x >= 50
    struct Case {
        const char* misuse;
        std::function<void(Solver&)> call;
        ErrorCheck expect;
    };
    const Case cases[] = {
        {"add a constraint twice", [&](Solver& s) { s.addConstraint(pin); }, namesConstraint<DuplicateConstraint>(pin)},
        {"remove an unknown constraint", [&](Solver& s) { s.removeConstraint(stranger); },
         namesConstraint<UnknownConstraint>(stranger)},
        {"add a conflicting required constraint", [&](Solver& s) { s.addConstraint(conflicting); },
         namesConstraint<UnsatisfiableConstraint>(conflicting)},
        {"move a required constant out of reach",
         [&](Solver& s) {
             // Adding succeeds first (10 >= 5); only the constant change must fail.
             s.addConstraint(floor);
             // x - 50 >= 0 cannot hold beside x == 10, so this throws. The loop below also expects
             // the solver to have dropped `floor` afterwards.
             s.setConstant(floor, -50);
         },
         namesConstraint<UnsatisfiableConstraint>(floor)},
        {"add an edit variable twice", [&](Solver& s) { s.addEditVariable(y, 250); },
         namesVariable<DuplicateEditVariable>(y)},
        {"add a required edit variable", [&](Solver& s) { s.addEditVariable(x, strength::required); },
         namesVariable<BadEditStrength>(x)},
        {"suggest a value for a plain variable", [&](Solver& s) { s.suggestValue(x, 1); },
         namesVariable<UnknownEditVariable>(x)},
        {"remove a plain variable's edit", [&](Solver& s) { s.removeEditVariable(x); },
         namesVariable<UnknownEditVariable>(x)},
    };
    // SCOPED_TRACE tags any failure inside the iteration with the case's misuse text.
    for (auto& c : cases) {
        SCOPED_TRACE(c.misuse);
        Solver solver;
        solver.addConstraint(pin);
        solver.addEditVariable(y, 500);
        try {
            c.call(solver);
            // Reached only when the call returned normally, which every case treats as a failure.
            ADD_FAILURE() << "no error";
        } catch (...) {
            // catch(...) hands whatever was thrown to the case's check, which rethrows it to test
            // its exact type.
            c.expect(std::current_exception());
        }
        // Nothing the misuse touched is left behind.
        EXPECT_TRUE(solver.hasConstraint(pin));
        // `floor` is in this list too: a failed setConstant must not leave the constraint behind.
        for (auto& other : {stranger, conflicting, floor}) EXPECT_FALSE(solver.hasConstraint(other));
        EXPECT_TRUE(solver.hasEditVariable(y));
        // x never becomes an edit variable, not even from the rejected required-strength attempt.
        EXPECT_FALSE(solver.hasEditVariable(x));
        solver.updateVariables();
        // The surviving `pin` still decides x after every misuse.
        EXPECT_DOUBLE_EQ(x.value(), 10);
    }
}

// With h == 100 and y == h + 4 required, each of the conflicting constraints below is refused: h
// == 200, h >= 150, and y <= 50 (since y is 104).
TEST(Solver, ConflictingRequiredConstraintIsRefusedAndTheRestStillSolve) {
    Solver solver;
    Variable h("h"), y("y");
    solver.addConstraint(make({{h, 1}}, -100, Relation::Equal));
    solver.addConstraint(make({{y, 1}, {h, -1}}, -4, Relation::Equal));  // y == h + 4
    for (auto conflicting : {make({{h, 1}}, -200, Relation::Equal), make({{h, 1}}, -150, Relation::GreaterOrEqual),
                             make({{y, 1}}, -50, Relation::LessOrEqual)}) {
        // A refused constraint must not be recorded, so hasConstraint is false for each one.
        EXPECT_THROW(solver.addConstraint(conflicting), UnsatisfiableConstraint);
        EXPECT_FALSE(solver.hasConstraint(conflicting));
    }
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(h.value(), 100);
    EXPECT_DOUBLE_EQ(y.value(), 104);
    // A constant that moves a required constraint out of reach: refused, left out.
    auto cap = make({{y, 1}}, -200, Relation::LessOrEqual);
    // A separate constraint with the same expression as the first h == 100. Moving it to h == 120
    // clashes with that first one.
    auto again = make({{h, 1}}, -100, Relation::Equal);  // redundant until it moves
    solver.addConstraint(cap);
    solver.addConstraint(again);
    EXPECT_THROW(solver.setConstant(cap, -50), UnsatisfiableConstraint);
    EXPECT_THROW(solver.setConstant(again, -120), UnsatisfiableConstraint);
    // Both constraints whose constant change failed have been removed from the solver, not left at
    // their old constants.
    EXPECT_FALSE(solver.hasConstraint(cap));
    EXPECT_FALSE(solver.hasConstraint(again));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 104);
    // Still incremental afterwards.
    Variable z("z");
    // z == 2y gives 2 * 104 = 208, showing the solver still accepts and solves new constraints
    // after the refusals.
    solver.addConstraint(make({{z, 1}, {y, -2}}, 0, Relation::Equal));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(z.value(), 208);
}

// The starting values are a = 10 and b = a + 5 = 15. c >= b + 1 = 16, and the weak wish puts c at
// 40. Each setConstant below changes one of these in place and is traced at its own step.
TEST(Solver, ConstantsChangeInPlaceForRequiredAndWeakerConstraints) {
    Solver solver;
    Variable a("a"), b("b"), c("c");
    auto pinA = make({{a, 1}}, -10, Relation::Equal);
    auto gap = make({{b, 1}, {a, -1}}, -5, Relation::Equal);        // b == a + 5
    auto wish = make({{c, 1}}, -40, Relation::Equal, 250);           // c == 40, weak
    auto atLeast = make({{c, 1}, {b, -1}}, -1, Relation::GreaterOrEqual);  // c >= b + 1
    for (auto& k : {pinA, gap, wish, atLeast}) solver.addConstraint(k);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(c.value(), 40);

    // b == a + 50 gives b = 60. Then c >= 61 beats the weak wish of 40, so c = 61.
    solver.setConstant(gap, -50);  // b == a + 50 pushes c past its wish
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(b.value(), 60);
    EXPECT_DOUBLE_EQ(c.value(), 61);

    // The wish moves to c == 100, which already satisfies c >= 61, so the weak constraint is met.
    solver.setConstant(wish, -100);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(c.value(), 100);

    // atLeast becomes c >= b + 200 = 260, which overrides the wish of 100.
    solver.setConstant(atLeast, -200);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(c.value(), 260);

    // Constant 0 turns pinA into a == 0. Then b = 50, and c >= 250 still beats the wish of 100.
    solver.setConstant(pinA, 0);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(b.value(), 50);
    EXPECT_DOUBLE_EQ(c.value(), 250);
}

// A required cap width <= 320 plus 2*half == width. The edit at strength 750 follows each
// suggestion only as far as the cap allows.
TEST(Solver, EditVariablesFollowSuggestionsWithinRequiredBounds) {
    Solver solver;
    Variable width("width"), half("half");
    solver.addConstraint(make({{width, 1}}, -320, Relation::LessOrEqual));
    solver.addConstraint(make({{half, 2}, {width, -1}}, 0, Relation::Equal));
    solver.addEditVariable(width, 750);

    struct Case {
        double suggested, width;
    };
    // Suggesting 500 is clamped to 320 (half 160); 0 and 250 are within range and taken as they
    // are.
    for (auto [suggested, expected] : {Case{100, 100}, Case{500, 320}, Case{0, 0}, Case{250, 250}}) {
        solver.suggestValue(width, suggested);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(width.value(), expected) << suggested;
        EXPECT_DOUBLE_EQ(half.value(), expected / 2) << suggested;
    }
    // Afterwards width is no longer an edit variable, so further suggestValue calls on it would
    // throw UnknownEditVariable.
    solver.removeEditVariable(width);
    EXPECT_FALSE(solver.hasEditVariable(width));
}

// Fifty variables with left0 == 0 and each left[i] == left[i-1] + 10, so left49 = 490. gaps[i-1]
// holds the constraint between left[i] and left[i-1].
TEST(Solver, ChainOfViewsSolvesAndFollowsOneChange) {
    Solver solver;
    std::vector<Variable> left;
    std::vector<Constraint> gaps;
    for (int i = 0; i < 50; ++i) {
        left.emplace_back("left" + std::to_string(i));
        if (i == 0) solver.addConstraint(make({{left[0], 1}}, 0, Relation::Equal));
        else {
            gaps.push_back(make({{left[i], 1}, {left[i - 1], -1}}, -10, Relation::Equal));
            solver.addConstraint(gaps.back());
        }
    }
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(left.back().value(), 490);
    // gaps.front() is left1 == left0 + 10. Changing it to +20 moves every later view by 10, so
    // left49 = 500.
    solver.setConstant(gaps.front(), -20);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(left.back().value(), 500);
    // gaps[9] ties left10 to left9. Once it is removed, a weak left10 == 1000 at strength 1 is
    // free to hold, and left11 onward follow left10.
    solver.removeConstraint(gaps[9]);  // left10 == left9 + 10
    solver.addConstraint(make({{left[10], 1}}, -1000, Relation::Equal, 1));
    solver.updateVariables();
    // left9 = left1 + 8 * 10 = 20 + 80 = 100, untouched by the change past it.
    EXPECT_DOUBLE_EQ(left[9].value(), 100);
    EXPECT_DOUBLE_EQ(left[10].value(), 1000);
}

// A variable leaves the solver with the last constraint naming it (a
// long-lived solver must not keep every view it has seen), and is not written
// from then on; a later constraint brings it back.
TEST(Solver, VariablesLeaveWithTheirLastConstraintAndCanReturn) {
    // x == 5 and y == x + 3 give y = 8. The extra y >= 1 keeps y named by one constraint after
    // yAfterX goes.
    Solver solver;
    Variable x("x"), y("y");
    auto xAtFive = make({{x, 1}}, -5, Relation::Equal);
    auto yAfterX = make({{y, 1}, {x, -1}}, -3, Relation::Equal);
    auto yAtLeastOne = make({{y, 1}}, -1, Relation::GreaterOrEqual);
    for (auto& c : {xAtFive, yAfterX, yAtLeastOne}) solver.addConstraint(c);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 8);

    // Now only y >= 1 names y, and the test expects y to settle at 1.
    solver.removeConstraint(yAfterX);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 5);
    EXPECT_DOUBLE_EQ(y.value(), 1);
    solver.removeConstraint(yAtLeastOne);
    // y is set by hand once no constraint names it; updateVariables must leave this value alone.
    y.setValue(-7);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 5);
    EXPECT_DOUBLE_EQ(y.value(), -7) << "a variable no constraint names is no longer written";

    // y == 2x with x still 5 brings y back into the solver at 10.
    solver.addConstraint(make({{y, 1}, {x, -2}}, 0, Relation::Equal));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 10);
}
