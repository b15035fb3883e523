#pragma once
// The search for where a valley crosses a level: the bounds of the analysis's ranges.

namespace rvfit {

// Where `chiSquare` (a function of one position) crosses `level` going from `origin` (below the
// level) in `direction` (+1 or -1), no further than `limit`: first steps of `step` doubling, then
// bisection to the precision asked for. Resumable: ask Next(), compute, Feed() the value, until Done().
class TCrossingSearch {
public:
    TCrossingSearch() = default;
    // Stops bisecting once the bracket is narrower than `precision` times the crossing's distance
    // from the origin.
    TCrossingSearch(double origin, double level, int direction, double step, double limit, double precision);
    // The same, measuring the crossing's distance for the precision from `reference` instead: a
    // search that starts at a lower level's crossing keeps the precision relative to the floor.
    TCrossingSearch(double origin, double level, int direction, double step, double limit, double precision,
                    double reference);
    bool Done() const { return Finished; }
    double Next() const { return Trial; }
    void Feed(double chiSquare);
    bool Found() const { return Crossed; }
    double Crossing() const { return Result; } // valid when Found()
    double Lowest() const { return LowestSeen; } // the lowest chi-squared fed

private:
    double Origin = 0, Reference = 0, Level = 0, Step = 1, Limit = 0, Precision = 0;
    int Direction = 1;
    int Expansions = 0;
    double Below = 0, BelowValue = 0; // last position below the level
    double Above = 0, AboveValue = 0; // first position above it
    double Trial = 0;
    double Result = 0;
    double LowestSeen = 0;
    bool Bisecting = false;
    bool Crossed = false;
    bool Finished = true;
};

} // namespace rvfit
