#pragma once
// The decimal separator of the user's locale, as every number shown to the user uses it.

#include <string>

namespace rvfit {

// From the environment's locale (LC_ALL, LC_NUMERIC, LANG) through Qt's locale data, so it does
// not depend on which system locales are installed. "," under German settings, "." under C.
std::string SystemDecimalSeparator();

} // namespace rvfit
