// Shared pieces of the legacy-method tests: a temporary folder mapped as drive T:, the
// fixture folder reachable through drive Z:, one-entry archives run through a decoder,
// and the table of inputs that the encoders are run over.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"
#include "unzip/decoder.h"

namespace legacytest {

using testsupport::Bytes;

struct Extracted {
    int result = -100;
    bool exists = false;
    Bytes content;
};

class LegacyTest : public ::testing::Test {
protected:
    void SetUp() override;

    static std::string Win(const std::string& name) { return "T:\\" + name; }
    std::string Host(const std::string& name) const { return dir_.Host(name); }
    // Windows path of a host path (on Wine's host, through Z: = "/").
    static std::string WinOfHost(const std::string& hostPath);

    // Writes an archive holding item alone and extracts it with the test's decoder.
    // notifyId: a virtual key that cancels while held down (0 = none).
    Extracted ExtractItem(const testsupport::ZipItem& item, std::int16_t notifyId = 0);
    // Extracts the entry at headerOffset of a Windows-path archive into T:\out.bin.
    Extracted ExtractAt(const std::string& archiveWin, std::uint32_t headerOffset,
                        std::int16_t notifyId = 0);

    testsupport::TempDir dir_;
    const plat::Host host_;
    unzip::Decoder decoder_;
};

struct NamedInput {
    std::string name;
    Bytes data;
};

// Empty, one byte, text, random binary, long runs, 144-rich bytes, far repeats, a mix of
// more than 64 KiB, and one that packs to more than 200000 bytes. Deterministic.
const std::vector<NamedInput>& RoundTripInputs();

// An item of the method with packed bytes given.
testsupport::ZipItem PackedItem(std::uint16_t method, const Bytes& data, const Bytes& packed,
                                std::uint16_t flags = 0);

}  // namespace legacytest
