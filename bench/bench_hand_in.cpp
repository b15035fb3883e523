// "Abgabe": one hand-in saved (the A4 page drawn, encoded and its chunks added), and a class of 30
// hand-ins read into the class table: names, values, chi-squared and N (goal: 1 s), then the ranges
// as they are computed row by row; and the peak memory of rvfit-curve --hand-ins over many files,
// oversized ones among them.

#include "catalogue.h"
#include "hand_in.h"
#include "png_text.h"
#include "program_core.h"
#include "raster.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace rvfit;

namespace {

constexpr THandInTime Saved{2026, 12, 17, 15, 30};
constexpr int ClassSize = 30;

std::unique_ptr<TProgramCore> ProgramShowing(const TFitText& fit)
{
    auto program = std::make_unique<TProgramCore>(",");
    program->Run(&TFormCore::FormCreate);
    program->OpenFit(fit);
    program->FinishValleys();
    return program;
}

THandInSheet SheetOf(const TProgramCore& program)
{
    return {program.MainWindowCore(), program.Fit(), program.Analysis(), program.AnalysisSettled()};
}

TFitText PupilFit(int pupil)
{
    TFitText fit;
    fit.Planet = AllPlanetIds[1 + static_cast<std::size_t>(pupil) % (AllPlanetIds.size() - 1)];
    fit.Positions = FitSuggestions(fit.Planet).Positions();
    fit.Positions.Mass += pupil; // every pupil a little off
    fit.AnalysisOpen = true;
    return fit;
}

// 30 files of a real page's size: one drawn page, each with its pupil's code, name and date.
std::vector<THandInFile> Class()
{
    const std::vector<std::uint8_t> page = EncodePng(DrawHandIn(SheetOf(*ProgramShowing(PupilFit(6))), "Jonas Müller", Saved));
    std::vector<THandInFile> files;
    for (int pupil = 0; pupil < ClassSize; ++pupil) {
        const std::vector<TPngText> texts = {{HandInCodeKeyword, FitCode(PupilFit(pupil)), false},
                                             {HandInNameKeyword, "Schüler " + std::to_string(pupil), true},
                                             {HandInDateKeyword, IsoDateTime(Saved), false}};
        files.push_back({"abgabe" + std::to_string(pupil) + ".png", AddPngTexts(page, texts)});
    }
    return files;
}

void BM_HandInSave_HD80606b(benchmark::State& state)
{
    const auto program = ProgramShowing(PupilFit(6));
    for (auto _ : state)
        benchmark::DoNotOptimize(HandInPng(SheetOf(*program), "Jonas Müller", Saved).data());
}
BENCHMARK(BM_HandInSave_HD80606b)->Unit(benchmark::kMillisecond);

void BM_ClassTable30_Values(benchmark::State& state)
{
    const std::vector<THandInFile> files = Class();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadClassTable(files, ",").Rows.data());
    state.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_ClassTable30_Values)->Unit(benchmark::kMillisecond);

void BM_ClassTable30_WithRanges(benchmark::State& state)
{
    const std::vector<THandInFile> files = Class();
    for (auto _ : state) {
        TClassTable table = ReadClassTable(files, ",");
        while (ComputeNextRanges(table)) {
        }
        benchmark::DoNotOptimize(table.Rows.data());
    }
}
BENCHMARK(BM_ClassTable30_WithRanges)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef RVFIT_CURVE_TOOL
constexpr int OversizedFiles = 200;
constexpr int FilesAtTheLimit = 4;
constexpr int HandInsInTheCorpus = 6;

// A folder of a few hand-ins, a few files of exactly the limit (read whole) and many files one byte
// over it; all of those are holes, so that the corpus takes no disk.
class TCorpus {
public:
    TCorpus()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rvfit_bench_hand_ins_XXXXXX").string();
        Root = ::mkdtemp(pattern.data());
        const std::vector<THandInFile> files = Class();
        for (int i = 0; i < HandInsInTheCorpus; ++i)
            std::ofstream(Root / files[i].Name, std::ios::binary)
                .write(reinterpret_cast<const char*>(files[i].Bytes.data()), static_cast<std::streamsize>(files[i].Bytes.size()));
        for (int i = 0; i < FilesAtTheLimit; ++i)
            Sparse("grenze" + std::to_string(i) + ".png", HandInFileLimit);
        for (int i = 0; i < OversizedFiles; ++i)
            Sparse("film" + std::to_string(i) + ".png", HandInFileLimit + 1);
    }
    ~TCorpus() { std::filesystem::remove_all(Root); }
    TCorpus(const TCorpus&) = delete;
    TCorpus& operator=(const TCorpus&) = delete;
    std::string Folder() const { return Root.string(); }

private:
    void Sparse(const std::string& name, std::size_t size) const
    {
        std::ofstream{Root / name}.close();
        std::filesystem::resize_file(Root / name, size);
    }
    std::filesystem::path Root;
};

// The child's peak resident memory in kB (getrusage's maxrss of that child alone), or -1.
long PeakMemoryOf(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// Files are read and parsed one at a time: the peak stays near the limit (one file at the limit is
// read whole) plus the program's own, however many files there are.
void BM_CurveToolHandIns_PeakMemory(benchmark::State& state)
{
    const TCorpus corpus;
    long peak = 0;
    for (auto _ : state) {
        peak = PeakMemoryOf({RVFIT_CURVE_TOOL, "--hand-ins", corpus.Folder()});
        if (peak < 0) {
            state.SkipWithError("rvfit-curve --hand-ins did not end with 0");
            return;
        }
    }
    constexpr double megabyte = 1024.0 * 1024.0;
    state.counters["files"] = HandInsInTheCorpus + FilesAtTheLimit + OversizedFiles;
    state.counters["files_MB"] = (FilesAtTheLimit + OversizedFiles) * static_cast<double>(HandInFileLimit) / megabyte;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["limit_MB"] = static_cast<double>(HandInFileLimit) / megabyte;
}
BENCHMARK(BM_CurveToolHandIns_PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

} // namespace

BENCHMARK_MAIN();
