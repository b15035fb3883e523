// The real program under Xvfb: time from start to the first painted window (goal: at most
// 0.5 s), and its peak resident memory after a teacher's few clicks (goal: at most 80 MB).
// Starts its own Xvfb on a free display; needs Xvfb and xdotool.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

pid_t Spawn(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// A private X server for the whole run.
class TXvfb {
public:
    TXvfb()
    {
        for (int number = 151; number < 400 && Pid == 0; ++number) {
            const std::string n = std::to_string(number);
            if (std::filesystem::exists("/tmp/.X11-unix/X" + n) || std::filesystem::exists("/tmp/.X" + n + "-lock"))
                continue;
            Name = std::string(":").append(n);
            Pid = Spawn({"Xvfb", Name, "-screen", "0", "1280x1600x24", "-nolisten", "tcp"});
            for (auto waited = 0ms; waited < 10s && !std::filesystem::exists("/tmp/.X11-unix/X" + n); waited += 20ms)
                std::this_thread::sleep_for(20ms);
        }
        setenv("DISPLAY", Name.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    ~TXvfb() { Stop(Pid); }
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    std::string Name;
    pid_t Pid = 0;
};

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The introduction page's grey at a point of the page outside its picture: the window has been
// painted once it shows there.
bool ShowsIntroductionPage(Display* display, Window window)
{
    XImage* image = XGetImage(display, window, 12, 690, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xffffff) == 0x414141;
}

// Waits for a top-level window of the program to be mapped and painted; seconds, or -1.
double SecondsToFirstPaint(Display* display, Clock::time_point start)
{
    std::vector<Window> mapped;
    while (Clock::now() - start < 20s) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                mapped.push_back(event.xmap.window);
        }
        for (Window window : mapped)
            if (ShowsIntroductionPage(display, window))
                return std::chrono::duration<double>(Clock::now() - start).count();
        std::this_thread::sleep_for(1ms);
    }
    return -1;
}

long PeakResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:" && status >> value)
            return value;
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// "zum Programm", HD 85512 b (the largest data set), its suggestion, "Daten ", "Diagramm".
void ClickThrough()
{
    const char* clicks[][2] = {{"532", "684"}, {"798", "404"}, {"940", "474"}, {"816", "476"}, {"816", "476"}};
    for (const auto& at : clicks) {
        const std::string command = std::string("xdotool search --onlyvisible --name '^Exoplaneten ' "
                                                "mousemove --window %1 ") + at[0] + " " + at[1] + " click 1";
        if (std::system(command.c_str()) != 0)
            return;
        std::this_thread::sleep_for(200ms);
    }
}

void BM_StartToFirstPaint(benchmark::State& state)
{
    const TXvfb server;
    Display* display = XOpenDisplay(server.Name.c_str());
    if (display == nullptr) {
        state.SkipWithError("no X server");
        return;
    }
    XSetErrorHandler(IgnoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    double worstSeconds = 0;
    long peakKilobytes = 0;
    for (auto _ : state) {
        XSync(display, True);
        const Clock::time_point start = Clock::now();
        const pid_t program = Spawn({RVFIT_PROGRAM});
        const double seconds = SecondsToFirstPaint(display, start);
        if (seconds < 0) {
            Stop(program);
            state.SkipWithError("the window was not painted");
            break;
        }
        state.SetIterationTime(seconds);
        worstSeconds = std::max(worstSeconds, seconds);
        ClickThrough();
        peakKilobytes = std::max(peakKilobytes, PeakResidentKilobytes(program));
        Stop(program);
    }
    XCloseDisplay(display);
    state.counters["worst_s"] = worstSeconds;
    state.counters["goal_s"] = 0.5;
    state.counters["peak_rss_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    state.counters["goal_rss_MB"] = 80;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
