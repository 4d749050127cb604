// Runs a libFuzzer target without libFuzzer, for the test suite and for
// builds whose compiler has no libFuzzer:
//   <target> [-runs=N] [-seed=S] [-max_len=L] FILE_OR_FOLDER...
// Every file named (or found directly in a folder named) goes through
// LLVMFuzzerTestOneInput once; then N mutated inputs follow, each a seed with
// a few byte changes (flipped bits, boundary bytes, inserted, erased or
// repeated runs, a splice of two seeds), drawn from a generator seeded with S,
// so a failing run repeats exactly. Prints what it ran; a crash or an abort in
// the target ends the process as it would under libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

struct Options {
  long runs = 0;
  uint64_t seed = 1;
  size_t maxLen = 1 << 16;
  std::vector<std::filesystem::path> inputs;
};

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : state_(seed ? seed : 1) {}
  uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }

  std::string Mutate(const std::string& base, const std::string& other, size_t maxLen) {
    std::string s = base;
    const int changes = 1 + static_cast<int>(Below(4));
    for (int c = 0; c < changes; ++c) {
      const size_t at = Below(s.size() + 1);
      switch (Below(7)) {
        case 0:
          if (!s.empty()) s[std::min(at, s.size() - 1)] ^= static_cast<char>(1u << Below(8));
          break;
        case 1: {
          static constexpr unsigned char kBoundary[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0xfe, '<', '>', '[', ']'};
          if (!s.empty()) s[std::min(at, s.size() - 1)] = static_cast<char>(kBoundary[Below(sizeof kBoundary)]);
          break;
        }
        case 2:
          s.insert(at, 1 + Below(8), static_cast<char>(Next()));
          break;
        case 3:
          if (!s.empty()) s.erase(std::min(at, s.size() - 1), 1 + Below(16));
          break;
        case 4: {
          if (s.empty()) break;
          const size_t from = Below(s.size());
          const std::string run = s.substr(from, 1 + Below(32));
          for (size_t k = 1 + Below(4); k > 0; --k) s.insert(std::min(at, s.size()), run);
          break;
        }
        case 5:
          s = s.substr(0, at) + other.substr(Below(other.size() + 1));
          break;
        default:
          if (s.size() >= 4) {  // a 32-bit little-endian number somewhere set to an edge value
            static constexpr uint32_t kEdges[] = {0u,          1u,          0x7fffffffu, 0x80000000u,
                                                  0xffffffffu, 0x7f800000u, 0x7fc00000u};
            const uint32_t v = kEdges[Below(std::size(kEdges))];
            const size_t p = Below(s.size() - 3);
            for (int b = 0; b < 4; ++b) s[p + b] = static_cast<char>(v >> (8 * b));
          }
          break;
      }
    }
    if (s.size() > maxLen) s.resize(maxLen);
    return s;
  }

 private:
  uint64_t state_;
};

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.rfind("-runs=", 0) == 0) {
      o.runs = std::strtol(argv[i] + 6, nullptr, 10);
    } else if (a.rfind("-seed=", 0) == 0) {
      o.seed = std::strtoull(argv[i] + 6, nullptr, 10);
    } else if (a.rfind("-max_len=", 0) == 0) {
      o.maxLen = std::strtoull(argv[i] + 9, nullptr, 10);
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "ignoring %s (a libFuzzer option this runner does not have)\n", argv[i]);
    } else {
      o.inputs.emplace_back(argv[i]);
    }
  }
  std::vector<std::filesystem::path> files;
  for (const auto& p : o.inputs) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.push_back(p);
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", p.string().c_str());
      return 2;
    }
  }
  std::sort(files.begin(), files.end());  // the same order on every machine
  std::vector<std::string> seeds;
  for (const auto& f : files) seeds.push_back(ReadFile(f));
  if (seeds.empty()) seeds.emplace_back();
  for (const auto& s : seeds) Run(s);
  Mutator m(o.seed);
  for (long r = 0; r < o.runs; ++r) {
    const std::string& base = seeds[m.Below(seeds.size())];
    const std::string& other = seeds[m.Below(seeds.size())];
    Run(m.Mutate(base, other, o.maxLen));
  }
  std::printf("ran %zu seed inputs and %ld mutated inputs (seed %llu)\n", seeds.size(), o.runs,
              static_cast<unsigned long long>(o.seed));
  return 0;
}
