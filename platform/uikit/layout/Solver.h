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

// Every misuse of the solver has its own error type, so a caller catches
// exactly the case it can handle; all of them are SolverErrors.
class SolverError : public std::logic_error {
    using std::logic_error::logic_error;
};

// A misuse that names a constraint.
class ConstraintError : public SolverError {
public:
    ConstraintError(const char* what, Constraint constraint) : SolverError(what), constraint_(std::move(constraint)) {}
    const Constraint& constraint() const { return constraint_; }

private:
    Constraint constraint_;
};
// The constraint was added before.
class DuplicateConstraint : public ConstraintError {
public:
    explicit DuplicateConstraint(Constraint c) : ConstraintError("duplicate constraint", std::move(c)) {}
};
// The constraint is not in the solver.
class UnknownConstraint : public ConstraintError {
public:
    explicit UnknownConstraint(Constraint c) : ConstraintError("unknown constraint", std::move(c)) {}
};
// A required constraint that cannot hold together with those already added.
class UnsatisfiableConstraint : public ConstraintError {
public:
    explicit UnsatisfiableConstraint(Constraint c) : ConstraintError("unsatisfiable constraint", std::move(c)) {}
};

// A misuse that names an edit variable.
class EditVariableError : public SolverError {
public:
    EditVariableError(const char* what, Variable variable) : SolverError(what), variable_(std::move(variable)) {}
    const Variable& variable() const { return variable_; }

private:
    Variable variable_;
};
// The variable is an edit variable already.
class DuplicateEditVariable : public EditVariableError {
public:
    explicit DuplicateEditVariable(Variable v) : EditVariableError("duplicate edit variable", std::move(v)) {}
};
// The variable is not an edit variable.
class UnknownEditVariable : public EditVariableError {
public:
    explicit UnknownEditVariable(Variable v) : EditVariableError("unknown edit variable", std::move(v)) {}
};
// An edit variable asked for at the required strength: a suggestion must be able to give way.
class BadEditStrength : public EditVariableError {
public:
    explicit BadEditStrength(Variable v) : EditVariableError("an edit variable cannot be required", std::move(v)) {}
};

// The tableau reached a state the simplex steps never should (a fault in the solver, not in its use).
class InternalSolverError : public SolverError {
    using SolverError::SolverError;
};

class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Throws DuplicateConstraint when added before, and UnsatisfiableConstraint
    // (leaving the solver as it was) when a required constraint cannot hold.
    void addConstraint(const Constraint& constraint);
    // Throws UnknownConstraint when not added.
    void removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    // Changes the expression's constant in place, shifting the tableau. A
    // required constraint that can no longer hold throws UnsatisfiableConstraint
    // and is left out of the solver.
    void setConstant(const Constraint& constraint, double constant);

    // A variable whose value is suggested from outside, at a non-required
    // strength (BadEditStrength otherwise); DuplicateEditVariable when it is one
    // already. Removing or suggesting for any other throws UnknownEditVariable.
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
