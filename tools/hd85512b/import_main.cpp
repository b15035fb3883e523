#include "hd85512b_commands.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return rvfit::hd85512b::RunImport(args, std::cout, std::cerr);
}
