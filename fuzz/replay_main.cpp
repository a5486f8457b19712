// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target once on every file in the folders (or files) it is
// given: its seeds and the inputs it once failed on, replayed as a test.
//   zeichnix_fuzz_replay TARGET FOLDER_OR_FILE...

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each target's LLVMFuzzerTestOneInput, renamed NAME_TestOneInput by the build.
#define ZEICHNIX_REPLAY(name) \
  extern "C" int name##_TestOneInput(const std::uint8_t* data, std::size_t size);
#include "replay_targets.inc"
#undef ZEICHNIX_REPLAY

namespace {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
  const char* name;
  Target run;
};

#define ZEICHNIX_REPLAY(name) {#name, name##_TestOneInput},
constexpr NamedTarget kTargets[] = {
#include "replay_targets.inc"
};
#undef ZEICHNIX_REPLAY

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  Target target = nullptr;
  for (const NamedTarget& t : kTargets)
    if (argc > 1 && std::strcmp(argv[1], t.name) == 0) target = t.run;
  if (target == nullptr) {
    std::fprintf(stderr, "usage: %s TARGET FOLDER_OR_FILE...\ntargets:", argv[0]);
    for (const NamedTarget& t : kTargets) std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
    const fs::path path = argv[i];
    if (fs::is_directory(path)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(path))
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
          inputs.push_back(entry.path());
    } else if (fs::exists(path)) {
      inputs.push_back(path);
    }
  }
  for (const fs::path& path : inputs) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "%s\n", path.c_str());
    target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return 0;
}
