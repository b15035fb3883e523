// The real program under Xvfb, driven with xdotool and read back with xwd and xclip: child
// processes that end with their owner, shell helpers, and free X display numbers.

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rvfit::testsupport {

// Form coordinates (at 1x) of controls the tests click: parent origin + control origin + a point
// inside the control. Without a frame they are the window's client coordinates too.
inline constexpr QPoint ZumProgramm{8 + 448 + 76, 8 + 664 + 12};
inline constexpr QPoint Kepler5b{752 + 16 + 40, 176 + 52 + 8};
inline constexpr QPoint Ausrufezeichen{8 + 8 + 6, 512 + 176 + 6};
inline constexpr QPoint Vorschlag{752 + 128 + 60, 176 + 282 + 16};

inline std::string Quoted(const std::string& text) { return std::string("'").append(text).append("'"); }

struct TCommandRun {
    int ExitCode = -1; // -1 also when the command did not run or did not end normally
    std::string Output;
};

// A shell command's standard output and exit code.
inline TCommandRun RunCommand(const std::string& command)
{
    TCommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.Output += buffer;
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Output of a shell command, or empty when it failed to start.
inline std::string Output(const std::string& command) { return RunCommand(command).Output; }

inline bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// Fails the calling test (wrap it in ASSERT_NO_FATAL_FAILURE) when a tool is not on the PATH.
inline void RequireTools(std::initializer_list<const char*> tools)
{
    for (const char* tool : tools)
        ASSERT_TRUE(Shell(std::string("command -v ").append(tool).append(" >/dev/null"))) << tool << " is not installed";
}

// A child process that is ended by its id when the owner goes.
class TChild {
public:
    explicit TChild(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&Pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            Pid = 0;
    }
    ~TChild()
    {
        if (Pid > 0 && !Exited) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Started() const { return Pid > 0; }

    // Waits up to `limit` for the process to end; its exit code, or -1.
    int WaitForExit(std::chrono::milliseconds limit)
    {
        using namespace std::chrono_literals;
        for (auto waited = 0ms; waited < limit; waited += 50ms) {
            int status = 0;
            if (waitpid(Pid, &status, WNOHANG) == Pid) {
                Exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

private:
    pid_t Pid = 0;
    bool Exited = false;
};

inline std::filesystem::path DisplaySocket(int number)
{
    return std::filesystem::path("/tmp/.X11-unix") / std::string("X").append(std::to_string(number));
}

// The first display number in [first, end) with neither a socket nor a lock file; -1 if none.
// Test executables that may run at the same time search different ranges.
inline int FreeDisplayNumber(int first, int end)
{
    for (int number = first; number < end; ++number) {
        const std::filesystem::path lock =
            std::filesystem::path("/tmp") / std::string(".X").append(std::to_string(number)).append("-lock");
        if (!std::filesystem::exists(DisplaySocket(number)) && !std::filesystem::exists(lock))
            return number;
    }
    return -1;
}

// Sessions take display numbers below this one; the numbers from here on are left to tests that
// need a display nobody serves.
inline constexpr int SessionDisplayEnd = 400;

// Xvfb with one screen, and the program on it with German number settings; both end with the
// session. Screenshots and clipboard pictures are kept in `outputDir`.
class TXvfbSession {
public:
    TXvfbSession(QSize size, int firstDisplay, std::filesystem::path outputDir) : PictureDir(std::move(outputDir))
    {
        using namespace std::chrono_literals;
        std::filesystem::create_directories(PictureDir);
        const int number = FreeDisplayNumber(firstDisplay, SessionDisplayEnd);
        if (number < 0)
            return;
        Display = std::string(":").append(std::to_string(number));
        const std::string geometry =
            std::to_string(size.width()).append("x").append(std::to_string(size.height())).append("x24");
        // -noreset keeps the root window's resources when the last client goes.
        Server = std::make_unique<TChild>(
            std::vector<std::string>{"Xvfb", Display, "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"});
        if (!Server->Started())
            return;
        for (auto waited = 0ms; !std::filesystem::exists(DisplaySocket(number)) && waited < 10s; waited += 50ms)
            std::this_thread::sleep_for(50ms);
        if (!std::filesystem::exists(DisplaySocket(number)))
            return;
        std::this_thread::sleep_for(200ms);
        ServerUp = true;
    }
    ~TXvfbSession()
    {
        Program.reset();
        Manager.reset();
        Server.reset();
    }
    TXvfbSession(const TXvfbSession&) = delete;
    TXvfbSession& operator=(const TXvfbSession&) = delete;

    bool ServerStarted() const { return ServerUp; }
    const std::string& DisplayName() const { return Display; }

    // Starts `program` with `arguments` on the display, scaled by `scaleFactor` (QT_SCALE_FACTOR)
    // or by what the screen asks for; true once its window is on view.
    bool StartProgram(const std::string& program, const char* scaleFactor = nullptr,
                      const std::vector<std::string>& arguments = {})
    {
        using namespace std::chrono_literals;
        if (!ServerUp)
            return false;
        setenv("DISPLAY", Display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        setenv("LANG", "de_DE.UTF-8", 1);
        unsetenv("QT_SCREEN_SCALE_FACTORS");
        unsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
        if (scaleFactor != nullptr)
            setenv("QT_SCALE_FACTOR", scaleFactor, 1);
        else
            unsetenv("QT_SCALE_FACTOR");
        std::vector<std::string> command{program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        Program = std::make_unique<TChild>(command);
        if (!Program->Started())
            return false;
        Window = Output("timeout 20 xdotool search --sync --onlyvisible --name '^Exoplaneten ' 2>/dev/null | head -n 1");
        while (!Window.empty() && (Window.back() == '\n' || Window.back() == ' '))
            Window.pop_back();
        std::this_thread::sleep_for(700ms);
        return !Window.empty();
    }

    bool Started() const { return !Window.empty(); }

    // An ordinary window manager on the display (Debian's openbox), before the program starts:
    // it frames the windows and keeps the screen's free area, as on a pupil's desktop.
    bool StartWindowManager(const std::string& command)
    {
        using namespace std::chrono_literals;
        if (!ServerUp)
            return false;
        setenv("DISPLAY", Display.c_str(), 1);
        Manager = std::make_unique<TChild>(std::vector<std::string>{command});
        std::this_thread::sleep_for(800ms);
        return Manager->Started();
    }

    // The screen position and size of the first visible window whose name matches `pattern`
    // (the program's own when empty); an empty rectangle when there is none.
    QRect WindowGeometry(const std::string& pattern = "") const
    {
        std::string id = Window;
        if (!pattern.empty()) {
            id = Output("timeout 10 xdotool search --sync --onlyvisible --name " + Quoted(pattern) + " 2>/dev/null | head -n 1");
            while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
                id.pop_back();
        }
        if (id.empty())
            return {};
        // xwininfo's absolute corner; xdotool's counts a reparenting manager's frame twice.
        const std::string info = Output("xwininfo -display " + Display + " -id " + id);
        const auto value = [&info](const std::string& key) {
            const std::size_t at = info.find(key);
            return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + key.size());
        };
        return {value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
    }

    // The whole screen; also kept as `name`.png.
    QImage ScreenShot(const std::string& name) const
    {
        const std::filesystem::path file = PictureDir / std::string(name).append(".png");
        EXPECT_TRUE(Shell(std::string("xwd -silent -root -display ").append(Display).append(" | convert xwd:- png:").append(Quoted(file.string()))));
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }

    // Waits up to `limit` for the program to end; its exit code, or -1.
    int WaitForProgramExit(std::chrono::milliseconds limit) { return Program ? Program->WaitForExit(limit) : -1; }

    // `at` in window pixels.
    void Click(QPoint at) const
    {
        using namespace std::chrono_literals;
        EXPECT_TRUE(Shell(MouseAt(at).append(" click 1")));
        std::this_thread::sleep_for(400ms);
    }

    // Turns the mouse wheel `clicks` times over `at`: button 4 up, 5 down.
    void Wheel(QPoint at, int button, int clicks) const
    {
        using namespace std::chrono_literals;
        EXPECT_TRUE(Shell(MouseAt(at).append(" click --repeat ").append(std::to_string(clicks)).append(" --delay 30 ")
                              .append(std::to_string(button))));
        std::this_thread::sleep_for(400ms);
    }

    // The window's client area in device pixels; also kept as `name`.png.
    QImage Screenshot(const std::string& name) const
    {
        const std::filesystem::path file = PictureDir / std::string(name).append(".png");
        EXPECT_TRUE(Shell(std::string("xwd -silent -id ").append(Window).append(" | convert xwd:- png:").append(Quoted(file.string()))));
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }

    // The clipboard's picture, read back through another X client; also kept as `name`.png.
    QImage Clipboard(const std::string& name) const
    {
        const std::filesystem::path file = PictureDir / std::string(name).append(".png");
        EXPECT_TRUE(Shell(std::string("timeout 10 xclip -selection clipboard -t image/png -o > ").append(Quoted(file.string()))));
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }

private:
    std::string MouseAt(QPoint at) const
    {
        return std::string("xdotool mousemove --window ").append(Window).append(" ").append(std::to_string(at.x()))
            .append(" ").append(std::to_string(at.y()));
    }

    std::filesystem::path PictureDir;
    std::string Display;
    std::string Window;
    bool ServerUp = false;
    std::unique_ptr<TChild> Server;
    std::unique_ptr<TChild> Program;
    std::unique_ptr<TChild> Manager;
};

} // namespace rvfit::testsupport
