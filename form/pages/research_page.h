#pragma once
// "Vergleich mit der Forschung": the pupil's values beside the published ones, a page without a tab
// opened from the valleys' page, so that the published values are never on view before the pupil
// asks. Pure C++.

#include "page.h"

namespace rvfit {

extern const TPageKind ResearchPageKind;

} // namespace rvfit
