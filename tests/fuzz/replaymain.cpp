// Replays a fuzz target's corpus without the fuzzing engine, so every build runs the inputs that once
// mattered (and the seeds) through the parser under the ordinary compiler. "--generated <target>" adds
// the large mechanical inputs of that target, damaged and escaped, which are generated rather than stored.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "generatedinputs.h"
#include "tempdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    // A target that paints makes a Qt application, which wants a runtime folder and, without one
    // named, makes it in the temporary folder and leaves it there. This process has a private one. The
    // application is a static of the target, made after this one and so ended before it is removed.
    static const CTempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);

    namespace fs = std::filesystem;
    size_t count = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--generated" && i + 1 < argc)
        {
            std::vector<GeneratedInputs::Input> inputs = GeneratedInputs::For(argv[++i]);
            for (GeneratedInputs::Input& input : GeneratedInputs::Escaped(argv[i]))
                inputs.push_back(std::move(input));
            if (inputs.empty())
            {
                std::fprintf(stderr, "no generated inputs for %s\n", argv[i]);
                return 1;
            }
            for (const GeneratedInputs::Input& input : inputs)
            {
                LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.bytes.data()),
                                       input.bytes.size());
                ++count;
            }
            continue;
        }
        std::vector<fs::path> files;
        if (fs::is_directory(argv[i]))
        {
            for (const auto& entry : fs::recursive_directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        }
        else
        {
            files.emplace_back(argv[i]);
        }
        for (const auto& file : files)
        {
            std::ifstream in(file, std::ios::binary);
            if (!in)
            {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    return count > 0 ? 0 : 1;
}
