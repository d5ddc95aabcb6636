// Drive C: on a temporary folder, archives written there, a decoder run on them.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/events.h"
#include "platform/host.h"
#include "platform/winpath.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"
#include "unzip/decoder.h"
#include "unzip/unzip.h"

namespace unzip_test {

using testsupport::Bytes;

class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        plat::MapDrive('C', dir_.Host());
        ASSERT_EQ(plat::SetCurrentDir("C:\\"), 0);
    }

    std::string Host(const std::string& relative = "") const { return dir_.Host(relative); }
    bool HostExists(const std::string& relative) const { return std::filesystem::exists(dir_.Host(relative)); }

    // Writes the archive as C:\<name>; answers its header offsets.
    std::vector<std::uint32_t> WriteArchive(testsupport::ZipBuilder& zip, const std::string& name = "a.zip") {
        zip.WriteTo(Host(name));
        return zip.HeaderOffsets();
    }
    void WriteRaw(const std::string& name, const Bytes& bytes) { testsupport::WriteFileBytes(Host(name), bytes); }

    // Extracts entry `offset` of C:\a.zip into C:\<output> with the test's own decoder.
    int Extract(std::int32_t offset, const std::string& output = "out.bin", std::uint16_t attributes = 0,
                std::uint16_t window = 0, std::int16_t id = 0) {
        return decoder_.ExtractEntry("C:\\a.zip", ("C:\\" + output).c_str(), attributes, offset, window, id);
    }
    // A one-entry archive of method 8 with the given packed bytes; answers the result.
    int ExtractDeflated(const Bytes& packed, const Bytes& expected, bool descriptor = false) {
        testsupport::ZipItem item;
        item.name = "x";
        item.method = 8;
        item.data = expected;
        item.packed = packed;
        item.dataDescriptor = descriptor;
        testsupport::ZipBuilder zip;
        zip.Add(item);
        return Extract(static_cast<std::int32_t>(WriteArchive(zip)[0]));
    }
    Bytes Output(const std::string& name = "out.bin") const { return testsupport::ReadFileBytes(Host(name)); }

    testsupport::TempDir dir_;
    const plat::Host host_;
    unzip::Decoder decoder_;
};

}  // namespace unzip_test
