// The real `brelin convert` on large generated files: what detecting the encoding adds to a 50 MB
// conversion, and the time and peak memory of converting a 10 MB RTF document. Each iteration runs
// the program once; the time is its wall time, and `peakMB` its largest resident size.
// Run by hand: build/bench/ConvertCommandBench

#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"
#include "tests/BrelinEngine/SampleText.h"
#include "tests/Support/Process.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace brelin;
namespace fs = std::filesystem;

namespace {

// A scratch folder for the generated files, removed with them when the program ends.
struct Scratch {
    fs::path path;
    ~Scratch() { fs::remove_all(path); }
};

const fs::path& folder() {
    static const Scratch scratch = [] {
        std::string pattern = (fs::temp_directory_path() / "brelin-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return Scratch{fs::path(pattern)};
    }();
    return scratch.path;
}

void save(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// 50 MB of VNI Windows bytes.
const fs::path& vniText() {
    static const fs::path path = [] {
        fs::path file = folder() / "vni.txt";
        std::string text = testing::SampleText(50).text(std::size_t{50} << 20);
        save(file, unicode::toLatin1(
                       TextConverter::convert(text, TextEncoding::unicode, TextEncoding::vniWindows)));
        return file;
    }();
    return path;
}

// A 10 MB RTF document as old word processors wrote VNI text: styled runs in VNI fonts with \'hh
// bytes, paragraphs with their own formatting, and now and then a picture.
const fs::path& vniRtf() {
    static const fs::path path = [] {
        fs::path file = folder() / "vni.rtf";
        std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 VNI-Times;}"
                          "{\\f1\\fswiss\\fcharset0 VNI-Helve;}}{\\colortbl;\\red200\\green0\\blue0;}\n";
        testing::SampleText sample(10);
        static constexpr char digits[] = "0123456789abcdef";
        for (int paragraph = 0; rtf.size() < (std::size_t{10} << 20); ++paragraph) {
            rtf += paragraph % 3 ? "\\pard\\qj\\fi360\\sb120 " : "\\pard\\qc\\sb240 ";
            std::string bytes = unicode::toLatin1(
                TextConverter::convert(sample.text(400), TextEncoding::unicode, TextEncoding::vniWindows));
            std::size_t word = 0;
            rtf += "{\\f0\\fs24 ";
            for (unsigned char c : bytes) {
                if (c == ' ' && ++word % 7 == 0)
                    rtf += word % 2 ? "}{\\f1\\b\\cf1 " : "}{\\f0\\i\\fs28 ";
                if (c >= 0x80)
                    rtf += {'\\', '\'', digits[c >> 4], digits[c & 0xF]};
                else if (c != '\n')
                    rtf += static_cast<char>(c);
            }
            rtf += "}\\par\n";
            if (paragraph % 50 == 0)
                rtf += "{\\pict\\pngblip\\picw64\\pich64 " + std::string(2000, 'a') + "}\\par\n";
        }
        save(file, rtf + "}");
        return file;
    }();
    return path;
}

// Runs brelin with the arguments, its output thrown away; the wall time and peak resident size.
void runBrelin(benchmark::State& state, const std::vector<std::string>& args) {
    std::vector<std::string> arguments{BRELIN_BINARY};
    arguments.insert(arguments.end(), args.begin(), args.end());
    brelin::testing::Environment environment = brelin::testing::Environment::current();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        brelin::testing::ProcessExit exit = brelin::testing::Process(arguments, environment).wait();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (exit.status != 0)
            state.SkipWithError("brelin failed");
        state.counters["peakMB"] = static_cast<double>(exit.peakKilobytes) / 1024.0;
    }
}

void convertVniNamed(benchmark::State& state) {
    runBrelin(state, {"convert", "--from", "vni", "-o", (folder() / "out.txt").string(), vniText().string()});
}

void convertVniDetected(benchmark::State& state) {
    runBrelin(state, {"convert", "-o", (folder() / "out.txt").string(), vniText().string()});
}

void convertRtf(benchmark::State& state) {
    runBrelin(state, {"convert", "-o", (folder() / "out.rtf").string(), vniRtf().string()});
}

} // namespace

BENCHMARK(convertVniNamed)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(convertVniDetected)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(convertRtf)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
