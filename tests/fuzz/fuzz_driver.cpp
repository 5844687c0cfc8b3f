// The main of a fuzz target where the compiler has no libFuzzer: every file of the corpus
// folders once, then deterministic mutations of them until -runs or -max_total_time.
// Flags as libFuzzer spells them; the others are ignored.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace {

// The input in progress, kept global because the hooks that save it take no arguments.
std::vector<uint8_t> g_current;
// Prepended as plain text, so a folder needs its trailing slash.
std::string g_artifactPrefix = "./";

// Saves the input that brought the process down, so it can be run again alone.
void SaveCurrent() {
    const std::string path = g_artifactPrefix + "crash-driver";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(g_current.data()), static_cast<std::streamsize>(g_current.size()));
    std::fprintf(stderr, "fuzz driver: input saved to %s (%zu bytes)\n", path.c_str(), g_current.size());
}

void Run(const std::vector<uint8_t>& input) {
    g_current = input;
    LLVMFuzzerTestOneInput(g_current.data(), g_current.size());
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Makes 1 to 4 random edits in place. An edit that the input is too short for is skipped, so the
// bytes can come out unchanged.
void Mutate(std::vector<uint8_t>& bytes, std::mt19937& random) {
    static const uint32_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    // n must not be 0, as it is a divisor; the cases check the size first.
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (random() % 6) {
            case 0:  // flip a bit
                if (!bytes.empty()) bytes[pick(bytes.size())] ^= static_cast<uint8_t>(1u << (random() % 8));
                break;
            case 1:  // any byte
                if (!bytes.empty()) bytes[pick(bytes.size())] = static_cast<uint8_t>(random());
                break;
            case 2:  // an edge value, little-endian
                if (bytes.size() >= 4) {
                    const uint32_t v = kInteresting[pick(std::size(kInteresting))];
                    // The start leaves room for 4 bytes: with 10 bytes it is 0 to 6, so the last
                    // write is at 9 at most. 0x7FFF is written as FF 7F 00 00.
                    const size_t at = pick(bytes.size() - 3);
                    for (int k = 0; k < 4; ++k) bytes[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
                }
                break;
            case 3:  // cut
                // The new length is below the old one, possibly 0.
                if (!bytes.empty()) bytes.resize(pick(bytes.size()));
                break;
            case 4:  // drop a run
                if (bytes.size() > 1) {
                    const size_t at = pick(bytes.size());
                    // Drops 1 to 16 bytes, clipped at the end: with 20 bytes, a start of 15 and a
                    // pick of 8, the run ends at 20, not 24, and 5 bytes go.
                    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + 1 + pick(16))));
                }
                break;
            default:  // repeat a run
                // Inputs of 1 MiB or more are not grown further.
                if (!bytes.empty() && bytes.size() < (1u << 20)) {
                    const size_t at = pick(bytes.size());
                    const size_t n = std::min(bytes.size() - at, 1 + pick(64));
                    // The run is copied out first, since insert must not be given iterators into
                    // its own vector.
                    std::vector<uint8_t> run(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size() + 1)), run.begin(), run.end());
                }
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A negative run count and a zero time mean that no such limit was given.
    long runs = -1;
    double maxSeconds = 0;
    std::vector<std::vector<uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-runs=", 0) == 0) {
            runs = std::atol(a.c_str() + 6);
        } else if (a.rfind("-max_total_time=", 0) == 0) {
            maxSeconds = std::atof(a.c_str() + 16);
        } else if (a.rfind("-artifact_prefix=", 0) == 0) {
            g_artifactPrefix = a.substr(17);
        } else if (!a.empty() && a[0] == '-') {
            continue;
        } else if (std::filesystem::is_directory(a)) {
            for (const auto& entry : std::filesystem::directory_iterator(a))
                if (entry.is_regular_file()) corpus.push_back(ReadFile(entry.path()));
        } else {
            corpus.push_back(ReadFile(a));
        }
    }
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer ends the process without going through std::terminate, so it needs its own
    // hook.
    __sanitizer_set_death_callback(SaveCurrent);
#endif
    // Reached when an exception escapes the target.
    std::set_terminate([] {
        SaveCurrent();
        std::abort();
    });

    for (const auto& input : corpus) Run(input);
    // Added only after the corpus loop, so that the modulo below has a divisor of at least 1 when
    // no corpus was given.
    if (corpus.empty()) corpus.emplace_back();
    // With a fixed seed, the same corpus in the same order gets the same mutations.
    std::mt19937 random(20240601);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; runs < 0 || done < runs; ++done) {
        // The clock is read between inputs, so a slow one can overrun the time.
        if (maxSeconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= maxSeconds)
            break;
        // With neither limit given, only the corpus is run.
        if (runs < 0 && maxSeconds <= 0) break;
        std::vector<uint8_t> input = corpus[static_cast<size_t>(random() % corpus.size())];
        Mutate(input, random);
        Run(input);
    }
    std::printf("fuzz driver: %zu corpus inputs and %ld mutations ran clean\n", corpus.size(), done);
    return 0;
}
