// The seed files of the production fuzz target are written by this test's builder: they must read
// as productions and match what the builder makes now. With VEMO_WRITE_SEEDS=1 they are rewritten.
#include <gtest/gtest.h>

#include "helpers/OldProductions.h"
#include "helpers/SampleProduction.h"
#include "helpers/Streams.h"
#include "platform/MessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using modeltest::Bytes;

// Each seed pairs a file name in the corpus folder with the bytes the builder makes now. The
// ".vmx" seed is written with the player signature and version, and the others with the design
// defaults. The two old seeds come from hand-built layouts of earlier formats.
std::vector<std::pair<std::string, Bytes>> seeds()
{
    return {
        {"sample.vmd", modeltest::writeObject(modeltest::sampleProduction().get())},
        {"small.vmd", modeltest::writeObject(modeltest::smallProduction().get())},
        {"small.vmx", modeltest::writeObject(modeltest::smallProduction().get(), ufos::kPlayerSignature,
                                             ufos::kPlayerVersion)},
        {"old49.vmd", modeltest::oldDesignV49()},
        {"old54.vmx", modeltest::oldPlayerV54()},
    };
}

TEST(FuzzSeeds, CorpusMatchesTheBuilder)
{
    // Message boxes go to a recorder for the whole test, so a read that wants to say something
    // shows nothing.
    platform::RecordingMessageBoxes boxes;
    platform::ScopedMessageBoxBackend scoped(boxes);
    const std::filesystem::path folder = std::filesystem::path(VEMO_SOURCE_DIR) / "fuzz/corpus/production";
    const char* write = std::getenv("VEMO_WRITE_SEEDS");
    for (const auto& [name, bytes] : seeds()) {
        const auto path = folder / name;
        // Only the exact value "1" rewrites the file before it is checked, which makes the
        // comparison below pass; any other value, or none, only checks.
        if (write && std::string(write) == "1") {
            std::filesystem::create_directories(folder);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        // The test stops at the first missing seed: an unopened stream would read as empty and
        // give a misleading mismatch.
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes) << name << " is out of date: run with VEMO_WRITE_SEEDS=1";
        // The signature is chosen from the extension, as seeds() wrote it. A non-null object shows
        // the stored bytes read back as a production.
        const std::int32_t signature =
            name.ends_with(".vmx") ? ufos::kPlayerSignature : ufos::kDesignSignature;
        EXPECT_NE(modeltest::readObject<model::Production>(stored, signature).object, nullptr) << name;
    }
}

} // namespace
