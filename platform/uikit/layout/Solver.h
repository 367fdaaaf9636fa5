#pragma once

// A linear constraint solver in the Cassowary manner: required constraints
// always hold, weaker ones are met as well as their strengths allow. Rows of
// symbols in a simplex tableau; constraints are added and removed
// incrementally, edit variables take suggested values with a dual optimise.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace layout {

namespace strength {
// Anything at or above this must hold; below it, a weight in the objective.
inline constexpr double required = 1e9;
inline double clip(double s) { return s < 0 ? 0 : (s > required ? required : s); }
}  // namespace strength

// An unknown of the system; copies share one value.
class Variable {
public:
    explicit Variable(std::string name = {}) : data_(std::make_shared<Data>(Data{std::move(name), 0})) {}
    const std::string& name() const { return data_->name; }
    double value() const { return data_->value; }
    void setValue(double v) { data_->value = v; }
    const void* id() const { return data_.get(); }
    friend bool operator==(const Variable& a, const Variable& b) { return a.data_ == b.data_; }

private:
    struct Data {
        std::string name;
        double value;
    };
    std::shared_ptr<Data> data_;
};

struct Term {
    Variable variable;
    double coefficient = 1;
};

// A sum of terms plus a constant.
struct Expression {
    std::vector<Term> terms;
    double constant = 0;
};

enum class Relation { LessOrEqual, Equal, GreaterOrEqual };

// `expression relation 0` with a strength. Copies share identity.
class Constraint {
public:
    Constraint() = default;
    Constraint(Expression expression, Relation relation, double strength = strength::required)
        : data_(std::make_shared<Data>(Data{std::move(expression), relation, strength::clip(strength)})) {}
    const Expression& expression() const { return data_->expression; }
    Relation relation() const { return data_->relation; }
    double strength() const { return data_->strength; }
    bool required() const { return data_->strength >= strength::required; }
    const void* id() const { return data_.get(); }
    explicit operator bool() const { return data_ != nullptr; }

private:
    friend class Solver;
    struct Data {
        Expression expression;
        Relation relation;
        double strength;
    };
    std::shared_ptr<Data> data_;
};

class SolverError : public std::logic_error {
    using std::logic_error::logic_error;
};
// A required constraint that cannot hold together with those already added.
class UnsatisfiableConstraint : public SolverError {
    using SolverError::SolverError;
};

class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Throws UnsatisfiableConstraint (and leaves the solver as it was) when a
    // required constraint cannot hold.
    void addConstraint(const Constraint& constraint);
    void removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    // Changes the expression's constant in place, shifting the tableau. A
    // required constraint that can no longer hold throws UnsatisfiableConstraint
    // and is left out of the solver.
    void setConstant(const Constraint& constraint, double constant);

    // A variable whose value is suggested from outside, at a non-required strength.
    void addEditVariable(const Variable& variable, double strength);
    void removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    void suggestValue(const Variable& variable, double value);

    // Writes the solved values into the variables the solver knows.
    void updateVariables();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace layout
