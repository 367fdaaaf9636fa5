#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace layout {

namespace {

bool nearZero(double v) { return std::fabs(v) < 1e-8; }

struct Symbol {
    enum Type : uint8_t { Invalid, External, Slack, Error, Dummy };
    uint64_t id = 0;
    Type type = Invalid;
    bool valid() const { return type != Invalid; }
    // Slack and error symbols must stay non-negative; external ones are free.
    bool restricted() const { return type == Slack || type == Error; }
    friend bool operator==(Symbol a, Symbol b) { return a.id == b.id; }
    friend bool operator<(Symbol a, Symbol b) { return a.id < b.id; }
};

// `basic = constant + sum(coefficient * symbol)` once solved for its basic
// symbol; before that, `0 = constant + sum(...)`. Cells sorted by symbol id, so
// the first candidate is always the lowest id (which keeps the simplex from cycling).
class Row {
public:
    using Cells = std::vector<std::pair<Symbol, double>>;
    explicit Row(double constant = 0) : constant_(constant) {}

    double constant() const { return constant_; }
    const Cells& cells() const { return cells_; }

    double add(double value) { return constant_ += value; }

    void insert(Symbol s, double coefficient = 1) {
        auto it = find(s);
        if (it != cells_.end() && it->first == s) {
            it->second += coefficient;
            if (nearZero(it->second)) cells_.erase(it);
        } else if (!nearZero(coefficient)) {
            cells_.insert(it, {s, coefficient});
            seen_ |= bit(s);
        }
    }

    void insert(const Row& other, double coefficient = 1) {
        constant_ += other.constant_ * coefficient;
        for (auto& [s, c] : other.cells_) insert(s, c * coefficient);
    }

    void remove(Symbol s) {
        auto it = find(s);
        if (it != cells_.end() && it->first == s) cells_.erase(it);
    }

    void reverseSign() {
        constant_ = -constant_;
        for (auto& cell : cells_) cell.second = -cell.second;
    }

    // From `0 = ... + a*s + ...` to `s = ...`.
    void solveFor(Symbol s) {
        auto it = find(s);
        double factor = -1.0 / it->second;
        cells_.erase(it);
        constant_ *= factor;
        for (auto& cell : cells_) cell.second *= factor;
    }

    // From `lhs = ... + a*rhs + ...` to `rhs = ...`.
    void solveFor(Symbol lhs, Symbol rhs) {
        insert(lhs, -1);
        solveFor(rhs);
    }

    double coefficientFor(Symbol s) const {
        if (!(seen_ & bit(s))) return 0;
        auto it = find(s);
        return it != cells_.end() && it->first == s ? it->second : 0;
    }

    void substitute(Symbol s, const Row& row) {
        if (!(seen_ & bit(s))) return;
        auto it = find(s);
        if (it == cells_.end() || !(it->first == s)) return;
        double coefficient = it->second;
        cells_.erase(it);
        insert(row, coefficient);
    }

private:
    // A row is scanned for one symbol far more often than it holds it: a bit
    // per symbol id modulo 64, set when a cell is added and never cleared,
    // tells most rows without a search that they do not.
    static uint64_t bit(Symbol s) { return uint64_t{1} << (s.id & 63); }

    Cells::iterator find(Symbol s) {
        return std::lower_bound(cells_.begin(), cells_.end(), s,
                                [](const auto& cell, Symbol key) { return cell.first < key; });
    }
    Cells::const_iterator find(Symbol s) const {
        return std::lower_bound(cells_.begin(), cells_.end(), s,
                                [](const auto& cell, Symbol key) { return cell.first < key; });
    }

    double constant_;
    Cells cells_;
    uint64_t seen_ = 0;
};

// The symbols a constraint brought in: its marker (slack, error or dummy)
// tells its row apart; `other` is the second error symbol of a weak constraint.
struct Tag {
    Symbol marker;
    Symbol other;
};

// The marker's coefficient in the constraint's row before any sign reversal.
double markerCoefficient(const Constraint& c) {
    switch (c.relation()) {
        case Relation::LessOrEqual: return 1;
        case Relation::GreaterOrEqual: return -1;
        case Relation::Equal: return c.required() ? 1 : -1;
    }
    return 1;
}

}  // namespace

struct SymbolHash {
    std::size_t operator()(Symbol s) const { return std::hash<uint64_t>()(s.id); }
};

// The tableau's rows by basic symbol. They are hashed for speed (every solve
// looks each variable up), so no choice may depend on the order a visit meets
// them in: each step that picks a row breaks ties by the lowest symbol id (the
// oldest), and so the same constraints always give the same solution.
using Rows = std::unordered_map<Symbol, std::unique_ptr<Row>, SymbolHash>;

// Whether a candidate at `ratio` beats the best so far, ties going to the lower id.
bool betterCandidate(double ratio, Symbol s, double bestRatio, Symbol best) {
    return ratio < bestRatio || (ratio == bestRatio && best.valid() && s.id < best.id);
}

struct Solver::Impl {
    struct ConstraintEntry {
        Constraint constraint;
        Tag tag;
        uint64_t sequence = 0;
    };
    struct EditEntry {
        Constraint constraint;
        double value = 0;
    };
    struct VariableEntry {
        Variable variable;
        Symbol symbol;
        int uses = 0;  // terms of added constraints that name it
    };

    // Looked up by the address of the caller's shared data; never visited in
    // an order that reaches the tableau (the rebuild sorts by `sequence`).
    std::unordered_map<const void*, ConstraintEntry> constraints;
    std::unordered_map<const void*, VariableEntry> variables;
    std::unordered_map<const void*, EditEntry> edits;
    Rows rows;
    std::vector<Symbol> infeasible;
    Row objective;
    std::unique_ptr<Row> artificial;
    uint64_t nextId = 1;
    // Variables first seen by the row being added: no other row holds them yet.
    std::vector<Symbol> fresh;
    std::vector<const void*> freshKeys;
    // The variables of the row being added, counted once it is in.
    std::vector<VariableEntry*> termVariables;
    uint64_t nextSequence = 0;

    Symbol newSymbol(Symbol::Type type) { return {nextId++, type}; }

    Symbol symbolFor(const Variable& v) {
        auto [it, added] = variables.try_emplace(v.id());
        if (added) {
            it->second = {v, newSymbol(Symbol::External)};
            fresh.push_back(it->second.symbol);
            freshKeys.push_back(v.id());
        }
        termVariables.push_back(&it->second);
        return it->second.symbol;
    }

    Row* rowFor(Symbol s) {
        auto it = rows.find(s);
        return it == rows.end() ? nullptr : it->second.get();
    }

    std::unique_ptr<Row> createRow(const Constraint& c, Tag& tag) {
        fresh.clear();
        freshKeys.clear();
        termVariables.clear();
        const Expression& e = c.expression();
        auto row = std::make_unique<Row>(e.constant);
        for (const Term& t : e.terms) {
            if (nearZero(t.coefficient)) continue;
            Symbol s = symbolFor(t.variable);
            if (Row* basic = rowFor(s)) row->insert(*basic, t.coefficient);
            else row->insert(s, t.coefficient);
        }
        switch (c.relation()) {
            case Relation::LessOrEqual:
            case Relation::GreaterOrEqual: {
                double coefficient = markerCoefficient(c);
                tag.marker = newSymbol(Symbol::Slack);
                row->insert(tag.marker, coefficient);
                if (!c.required()) {
                    tag.other = newSymbol(Symbol::Error);
                    row->insert(tag.other, -coefficient);
                    objective.insert(tag.other, c.strength());
                }
                break;
            }
            case Relation::Equal:
                if (!c.required()) {
                    tag.marker = newSymbol(Symbol::Error);
                    tag.other = newSymbol(Symbol::Error);
                    row->insert(tag.marker, -1);
                    row->insert(tag.other, 1);
                    objective.insert(tag.marker, c.strength());
                    objective.insert(tag.other, c.strength());
                } else {
                    tag.marker = newSymbol(Symbol::Dummy);
                    row->insert(tag.marker);
                }
                break;
        }
        if (row->constant() < 0) row->reverseSign();
        return row;
    }

    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (auto& [s, c] : row.cells())
            if (s.type == Symbol::External) return s;
        if (tag.marker.restricted() && row.coefficientFor(tag.marker) < 0) return tag.marker;
        if (tag.other.restricted() && row.coefficientFor(tag.other) < 0) return tag.other;
        return {};
    }

    static bool allDummies(const Row& row) {
        return std::all_of(row.cells().begin(), row.cells().end(),
                           [](auto& cell) { return cell.first.type == Symbol::Dummy; });
    }

    static Symbol anyPivotableSymbol(const Row& row) {
        for (auto& [s, c] : row.cells())
            if (s.restricted()) return s;
        return {};
    }

    void substitute(Symbol s, const Row& row) {
        for (auto& [basic, r] : rows) {
            r->substitute(s, row);
            if (basic.type != Symbol::External && r->constant() < 0) infeasible.push_back(basic);
        }
        objective.substitute(s, row);
        if (artificial) artificial->substitute(s, row);
    }

    void pivotIn(Symbol entering, std::unique_ptr<Row> row) {
        substitute(entering, *row);
        rows[entering] = std::move(row);
    }

    // The leaving row's basic symbol leaves the basis and `entering` takes its place.
    void pivot(Rows::iterator leaving, Symbol entering) {
        Symbol leavingSymbol = leaving->first;
        auto row = std::move(leaving->second);
        rows.erase(leaving);
        row->solveFor(leavingSymbol, entering);
        pivotIn(entering, std::move(row));
    }

    // The first symbol (lowest id, which keeps the simplex from cycling) whose
    // increase lowers the objective; none when the objective is at its minimum.
    static Symbol chooseEnteringSymbol(const Row& objective) {
        for (auto& [s, c] : objective.cells())
            if (s.type != Symbol::Dummy && c < 0) return s;
        return {};
    }

    // The restricted row that first bounds the entering symbol's increase (the
    // smallest ratio; on a tie the lowest id).
    Rows::iterator chooseLeavingRow(Symbol entering) {
        auto leaving = rows.end();
        double ratio = std::numeric_limits<double>::max();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it->first.type == Symbol::External) continue;
            double c = it->second->coefficientFor(entering);
            if (c < 0) {
                double r = -it->second->constant() / c;
                if (betterCandidate(r, it->first, ratio, leaving == rows.end() ? Symbol{} : leaving->first)) {
                    ratio = r;
                    leaving = it;
                }
            }
        }
        return leaving;
    }

    // Primal simplex: drives the objective to its minimum.
    void optimize(const Row& objectiveRow) {
        for (;;) {
            Symbol entering = chooseEnteringSymbol(objectiveRow);
            if (!entering.valid()) return;
            auto leaving = chooseLeavingRow(entering);
            if (leaving == rows.end()) throw InternalSolverError("the objective is unbounded");
            pivot(leaving, entering);
        }
    }

    // For an infeasible row, the symbol whose entering restores it at the least
    // cost to the objective (cells are in id order: on a tie the lowest id);
    // none when the row cannot become feasible.
    Symbol chooseDualEnteringSymbol(const Row& row) const {
        Symbol entering;
        double ratio = std::numeric_limits<double>::max();
        for (auto& [s, c] : row.cells()) {
            if (c > 0 && s.type != Symbol::Dummy) {
                double r = objective.coefficientFor(s) / c;
                if (r < ratio) {
                    ratio = r;
                    entering = s;
                }
            }
        }
        return entering;
    }

    // The next infeasible row to restore: the lowest id, whatever order the
    // rows were found in.
    Symbol takeInfeasibleRow() {
        auto lowest = std::min_element(infeasible.begin(), infeasible.end());
        Symbol s = *lowest;
        *lowest = infeasible.back();
        infeasible.pop_back();
        return s;
    }

    // Dual simplex: restores feasibility after constants changed, keeping
    // optimality. False when an infeasible row cannot be restored.
    bool dualOptimize() {
        while (!infeasible.empty()) {
            Symbol leaving = takeInfeasibleRow();
            auto it = rows.find(leaving);
            if (it == rows.end() || nearZero(it->second->constant()) || it->second->constant() >= 0) continue;
            Symbol entering = chooseDualEnteringSymbol(*it->second);
            if (!entering.valid()) {
                infeasible.clear();
                return false;
            }
            pivot(it, entering);
        }
        return true;
    }

    bool addWithArtificialVariable(const Row& row) {
        Symbol art = newSymbol(Symbol::Slack);
        rows[art] = std::make_unique<Row>(row);
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        bool success = nearZero(artificial->constant());
        artificial.reset();
        if (auto it = rows.find(art); it != rows.end()) {
            auto basic = std::move(it->second);
            rows.erase(it);
            if (basic->cells().empty()) return success;
            Symbol entering = anyPivotableSymbol(*basic);
            if (!entering.valid()) return false;
            basic->solveFor(art, entering);
            pivotIn(entering, std::move(basic));
        }
        for (auto& [s, r] : rows) r->remove(art);
        objective.remove(art);
        return success;
    }

    // The row to solve for a marker when removing its constraint: the
    // restricted row that bounds it first, else any row that holds it.
    Symbol chooseMarkerLeavingRow(Symbol marker) {
        const double none = std::numeric_limits<double>::max();
        double r1 = none, r2 = none;
        Symbol first, second, third;
        for (auto& [s, row] : rows) {
            double c = row->coefficientFor(marker);
            if (c == 0) continue;
            if (s.type == Symbol::External) {
                if (!third.valid() || s.id < third.id) third = s;
            } else if (c < 0) {
                double r = -row->constant() / c;
                if (betterCandidate(r, s, r1, first)) r1 = r, first = s;
            } else {
                double r = row->constant() / c;
                if (betterCandidate(r, s, r2, second)) r2 = r, second = s;
            }
        }
        return first.valid() ? first : second.valid() ? second : third;
    }

    void removeMarkerEffects(Symbol marker, double strength) {
        if (Row* row = rowFor(marker)) objective.insert(*row, -strength);
        else objective.insert(marker, -strength);
    }

    // A variable no constraint names any more holds no row and appears in none;
    // forgetting it keeps a long-lived solver from growing with every view it has seen.
    void releaseUses(const Constraint& c) {
        for (const Term& t : c.expression().terms) {
            if (nearZero(t.coefficient)) continue;
            auto it = variables.find(t.variable.id());
            if (it == variables.end() || --it->second.uses > 0) continue;
            rows.erase(it->second.symbol);
            variables.erase(it);
        }
    }

    // The variables a failed add brought in, which no constraint names.
    void dropUnusedFresh() {
        for (const void* key : freshKeys)
            if (auto it = variables.find(key); it != variables.end() && it->second.uses == 0) variables.erase(it);
        freshKeys.clear();
        fresh.clear();
    }

    void add(const Constraint& c) {
        Tag tag;
        auto row = createRow(c, tag);
        Symbol subject = chooseSubject(*row, tag);
        if (!subject.valid() && allDummies(*row)) {
            // Only a required equality gets here, and it touched nothing yet.
            if (!nearZero(row->constant())) {
                dropUnusedFresh();
                throw UnsatisfiableConstraint(c);
            }
            subject = tag.marker;
        }
        if (!subject.valid()) {
            if (!addWithArtificialVariable(*row)) {
                // The tableau now holds a row that cannot hold: start again from the others.
                rebuild();
                throw UnsatisfiableConstraint(c);
            }
        } else {
            row->solveFor(subject);
            // A new variable is in no other row: nothing to substitute (this keeps
            // building a tree's layout from scratch from scanning every row per constraint).
            if (std::find(fresh.begin(), fresh.end(), subject) != fresh.end()) rows[subject] = std::move(row);
            else pivotIn(subject, std::move(row));
        }
        // Counted now the row is in (the entries outlive rehashing).
        for (VariableEntry* v : termVariables) ++v->uses;
        constraints[c.id()] = {c, tag, nextSequence++};
        optimize(objective);
    }

    // Re-adds every constraint in the order first added (rare: after a failed add).
    void rebuild() {
        std::vector<ConstraintEntry> kept;
        for (auto& [key, entry] : constraints) kept.push_back(entry);
        std::sort(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.sequence < b.sequence; });
        constraints.clear();
        variables.clear();
        rows.clear();
        infeasible.clear();
        objective = Row();
        artificial.reset();
        for (auto& entry : kept) add(entry.constraint);
    }

    void remove(const Constraint& c) {
        auto it = constraints.find(c.id());
        if (it == constraints.end()) throw UnknownConstraint(c);
        Tag tag = it->second.tag;
        constraints.erase(it);
        if (tag.marker.type == Symbol::Error) removeMarkerEffects(tag.marker, c.strength());
        if (tag.other.type == Symbol::Error) removeMarkerEffects(tag.other, c.strength());
        if (auto row = rows.find(tag.marker); row != rows.end()) {
            rows.erase(row);
        } else {
            Symbol leaving = chooseMarkerLeavingRow(tag.marker);
            if (!leaving.valid()) throw InternalSolverError("no row holds the marker of a constraint");
            auto node = rows.extract(leaving);
            auto row2 = std::move(node.mapped());
            row2->solveFor(leaving, tag.marker);
            substitute(tag.marker, *row2);
        }
        optimize(objective);
        releaseUses(c);
    }

    // Moves a constraint's constant by `delta` without rebuilding: the marker
    // absorbs the change in every row it appears in, then a dual optimise
    // restores feasibility. False when the constraint can no longer hold.
    bool shiftConstant(const Constraint& c, const Tag& tag, double delta) {
        double shift = delta / markerCoefficient(c);
        if (Row* row = rowFor(tag.marker)) {
            row->add(-shift);
            if (tag.marker.type == Symbol::Dummy) return nearZero(row->constant());
            if (row->constant() < 0) infeasible.push_back(tag.marker);
        } else {
            for (auto& [s, r] : rows) {
                double k = r->coefficientFor(tag.marker);
                if (k != 0 && r->add(k * shift) < 0 && s.type != Symbol::External) infeasible.push_back(s);
            }
        }
        return dualOptimize();
    }
};

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;

void Solver::addConstraint(const Constraint& constraint) {
    if (hasConstraint(constraint)) throw DuplicateConstraint(constraint);
    impl_->add(constraint);
}

void Solver::removeConstraint(const Constraint& constraint) { impl_->remove(constraint); }

bool Solver::hasConstraint(const Constraint& constraint) const {
    return impl_->constraints.contains(constraint.id());
}

void Solver::setConstant(const Constraint& constraint, double constant) {
    double& current = constraint.data_->expression.constant;
    auto it = impl_->constraints.find(constraint.id());
    double delta = constant - current;
    current = constant;
    if (it == impl_->constraints.end() || delta == 0) return;
    if (impl_->shiftConstant(constraint, it->second.tag, delta)) return;
    // The tableau no longer holds: solve the others again, then try this one
    // afresh (which throws when it truly cannot hold).
    impl_->constraints.erase(it);
    impl_->rebuild();
    impl_->add(constraint);
}

void Solver::addEditVariable(const Variable& variable, double strength) {
    if (hasEditVariable(variable)) throw DuplicateEditVariable(variable);
    strength = strength::clip(strength);
    if (strength >= strength::required) throw BadEditStrength(variable);
    Constraint c(Expression{{{variable, 1}}, 0}, Relation::Equal, strength);
    addConstraint(c);
    impl_->edits[variable.id()] = {c, 0};
}

void Solver::removeEditVariable(const Variable& variable) {
    auto it = impl_->edits.find(variable.id());
    if (it == impl_->edits.end()) throw UnknownEditVariable(variable);
    removeConstraint(it->second.constraint);
    impl_->edits.erase(it);
}

bool Solver::hasEditVariable(const Variable& variable) const { return impl_->edits.contains(variable.id()); }

void Solver::suggestValue(const Variable& variable, double value) {
    auto it = impl_->edits.find(variable.id());
    if (it == impl_->edits.end()) throw UnknownEditVariable(variable);
    // The edit constraint reads `variable - value == 0`.
    setConstant(it->second.constraint, -value);
    it->second.value = value;
}

void Solver::updateVariables() {
    for (auto& [key, entry] : impl_->variables) {
        Row* row = impl_->rowFor(entry.symbol);
        entry.variable.setValue(row ? row->constant() : 0);
    }
}

}  // namespace layout
