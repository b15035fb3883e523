#include "crossing_search.h"

#include <algorithm>
#include <cmath>

namespace rvfit {

namespace {

// Doublings of the step before a search gives up (the scroll bar's end comes first in practice).
constexpr int SearchSteps = 60;

} // namespace

TCrossingSearch::TCrossingSearch(double origin, double level, int direction, double step, double limit,
                                 double precision)
    : TCrossingSearch(origin, level, direction, step, limit, precision, origin)
{
}

TCrossingSearch::TCrossingSearch(double origin, double level, int direction, double step, double limit,
                                 double precision, double reference)
    : Origin(origin), Reference(reference), Level(level), Step(step), Limit(limit), Precision(precision),
      Direction(direction), Below(origin), LowestSeen(level - 1), Finished(false)
{
    Trial = Direction > 0 ? std::min(origin + step, limit) : std::max(origin - step, limit);
    if (Trial == origin)
        Finished = true; // already at the end
}

void TCrossingSearch::Feed(double chiSquare)
{
    if (Finished)
        return;
    LowestSeen = std::min(LowestSeen, chiSquare);
    if (!Bisecting) {
        if (chiSquare >= Level) {
            Above = Trial;
            AboveValue = chiSquare;
            Bisecting = true;
        } else {
            Below = Trial;
            BelowValue = chiSquare;
            if (Trial == Limit || ++Expansions >= SearchSteps) {
                Finished = true;
                return;
            }
            Step *= 2;
            Trial = Direction > 0 ? std::min(Origin + Step, Limit) : std::max(Origin - Step, Limit);
            return;
        }
    } else if (chiSquare >= Level) {
        Above = Trial;
        AboveValue = chiSquare;
    } else {
        Below = Trial;
        BelowValue = chiSquare;
    }
    const double width = std::fabs(Above - Below);
    if (width <= Precision * std::fabs(Below - Reference) || width <= 1e-9 * (1 + std::fabs(Origin))) {
        // Linear between the bracket's ends: the crossing lies much closer than the bracket.
        const double share = Above == Below || AboveValue == BelowValue
                                 ? 0.5
                                 : std::clamp((Level - BelowValue) / (AboveValue - BelowValue), 0.0, 1.0);
        Result = Below + (Above - Below) * share;
        Crossed = true;
        Finished = true;
        return;
    }
    Trial = (Above + Below) / 2;
}

} // namespace rvfit
