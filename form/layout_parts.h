#pragma once
// The pieces every page of "Auswertung" is laid out with: the margins and the row of tabs, and
// makers of parts of each kind with the fonts and sizes the view uses throughout. Pure C++.

#include "analysis_layout.h"

#include <string>

namespace rvfit {

inline constexpr int PartMargin = 8;
inline constexpr int PartGap = 4;
inline constexpr int PartButtonWidth = 100;
inline constexpr int PartWideButtonWidth = 170;
inline constexpr int PartButtonHeight = 24;
inline constexpr int TabRowTop = 4;
// Where a page's parts begin, under the row of tabs.
inline constexpr int PageTop = TabRowTop + PartButtonHeight + PartGap;
// The button at the right end of the tab row that opens a page without a tab, and its back button.
inline constexpr int PageOpenerWidth = 240;

TAnalysisEntry MakePart(std::string name, TAnalysisPartKind kind, TAnalysisPage page, int left, int top, int width,
                        int height);
// A paragraph, its text read by `text` (or, on a feature page, from the page) under `textKey`.
TAnalysisEntry MakeText(std::string name, TAnalysisPage page, int left, int top, int width, int height,
                        TAnalysisTextOf text, std::string textKey);
// A button of the usual size and bold type; a click does `click`.
TAnalysisEntry MakeButton(std::string name, TAnalysisPage page, int left, int top, std::string caption,
                          std::string description, TAnalysisAction click);
// A button that runs the command `command` of the page that owns it.
TAnalysisEntry MakeCommandButton(std::string name, TAnalysisPage page, int left, int top, int width,
                                 std::string caption, std::string description, int command);
// A line to type into, its text from the page that owns it under `textKey`; Enter runs `enter`.
TAnalysisEntry MakeField(std::string name, TAnalysisPage page, int left, int top, int width,
                         std::string accessibleName, std::string description, int enter, std::string textKey);

} // namespace rvfit
