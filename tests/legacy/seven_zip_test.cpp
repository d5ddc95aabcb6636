// The implode and shrink encoders checked by an independent decoder: 7z tests the archives
// they make (it does not handle reduce). This keeps the encoders, and so the round trips,
// honest about the format.
#include <cstdio>
#include <string>

#include "legacy_env.h"
#include "support/legacy/implode_encoder.h"
#include "support/legacy/shrink_encoder.h"

namespace legacytest {
namespace {

// Runs "7z t" on the archive; answers its exit status and output.
int SevenZipTest(const std::string& hostArchive, std::string& output) {
    const std::string command = "7z t -bd '" + hostArchive + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    return pclose(pipe);
}

class SevenZipCheck : public LegacyTest {
protected:
    void ExpectSevenZipAccepts(testsupport::ZipBuilder& zip) {
        zip.WriteTo(Host("check.zip"));
        std::string output;
        EXPECT_EQ(SevenZipTest(Host("check.zip"), output), 0) << output;
        EXPECT_NE(output.find("Everything is Ok"), std::string::npos) << output;
    }
};

TEST_F(SevenZipCheck, AcceptsImplodedEntriesOfAllFourKinds) {
    testsupport::ZipBuilder zip;
    for (const NamedInput& input : RoundTripInputs()) {
        for (int kind = 0; kind < 4; ++kind) {
            testsupport::ImplodeOptions o;
            o.literalTree = (kind & 1) != 0;
            o.bigDictionary = (kind & 2) != 0;
            testsupport::ZipItem item = PackedItem(6, input.data, testsupport::ImplodeEncode(input.data, o),
                                                   testsupport::ImplodeFlags(o));
            item.name = input.name + "-" + std::to_string(kind);
            zip.Add(item);
        }
    }
    ExpectSevenZipAccepts(zip);
}

TEST_F(SevenZipCheck, AcceptsShrunkEntriesWithFullTableAndPartialClears) {
    testsupport::ZipBuilder zip;
    for (unsigned clearEvery : {0u, 700u}) {
        for (const NamedInput& input : RoundTripInputs()) {
            if (input.data.empty()) continue;  // the empty entry is our own convention
            testsupport::ShrinkOptions o;
            o.clearEvery = clearEvery;
            testsupport::ZipItem item = PackedItem(1, input.data, testsupport::ShrinkEncode(input.data, o));
            item.name = input.name + "-" + std::to_string(clearEvery);
            zip.Add(item);
        }
    }
    ExpectSevenZipAccepts(zip);
}

}  // namespace
}  // namespace legacytest
