// Runs a fuzz target without libFuzzer: every file of the seed corpus, then
// deterministic mutations of each seed and random inputs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Loads the files of the directory given as first argument, then passes each one to the target
// unchanged and again as 2000 edited copies. The target's return value is ignored, so it has to
// end the process to report a failure. One generator with a fixed seed serves the whole run, so
// each mutation depends on all draws before it, and on the order in which the directory lists its
// files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    std::vector<std::vector<uint8_t>> seeds;
    if (argc > 1 && std::filesystem::is_directory(argv[1])) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // Without a directory or files, one empty seed still gives 2001 runs.
    if (seeds.empty())
        seeds.emplace_back();

    std::mt19937 random(12345);
    size_t runs = 0;
    for (const auto& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        ++runs;
        for (int i = 0; i < 2000; ++i) {
            std::vector<uint8_t> input = seed;
            int edits = 1 + static_cast<int>(random() % 8);
            for (int e = 0; e < edits; ++e) {
                switch (random() % 4) {
                case 0:
                    if (!input.empty())
                        input[random() % input.size()] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    // The remainder is below the old size, so 10 bytes shrink to 0 to 9; an empty
                    // input would divide by zero.
                    if (!input.empty())
                        input.resize(random() % input.size());
                    break;
                case 2:
                    input.insert(input.begin() + (input.empty() ? 0 : random() % input.size()),
                                 static_cast<uint8_t>(random()));
                    break;
                default:
                    if (!input.empty())
                        input[random() % input.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
                }
            }
            LLVMFuzzerTestOneInput(input.data(), input.size());
            ++runs;
        }
    }
    std::printf("%zu inputs run\n", runs);
    return 0;
}
