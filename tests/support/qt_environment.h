// The one Qt application object a test executable needs, made before the first test and gone
// after the last.

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace rvfit::testsupport {

template <class TApplication>
class TQtEnvironment : public testing::Environment {
public:
    // `name` stands as argv[0]; `prepare` runs on the new application (fonts, the look).
    TQtEnvironment(std::string name, std::function<void(TApplication&)> prepare)
        : Name(std::move(name)), Prepare(std::move(prepare))
    {
    }
    TQtEnvironment(const TQtEnvironment&) = delete;
    TQtEnvironment& operator=(const TQtEnvironment&) = delete;

    void SetUp() override
    {
        Argv[0] = Name.data();
        Application = std::make_unique<TApplication>(Argc, Argv);
        if (Prepare)
            Prepare(*Application);
    }
    void TearDown() override { Application.reset(); }

private:
    // Qt keeps a reference to the count and the arguments: they live as long as the environment.
    std::string Name;
    int Argc = 1;
    char* Argv[2] = {nullptr, nullptr};
    std::function<void(TApplication&)> Prepare;
    std::unique_ptr<TApplication> Application;
};

} // namespace rvfit::testsupport
