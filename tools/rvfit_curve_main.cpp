#include "curve_picture.h"
#include "curve_tool.h"
#include "decimal_separator.h"
#include "hand_in_tool.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return rvfit::RunCurveTool(args, rvfit::SystemDecimalSeparator(), std::cout, std::cerr, rvfit::WriteCurvePicture,
                              rvfit::WriteHandInTable);
}
