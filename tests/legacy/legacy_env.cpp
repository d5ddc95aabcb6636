#include "legacy_env.h"

#include <filesystem>
#include <random>

namespace legacytest {

void LegacyTest::SetUp() {
    plat::MapDrive('T', dir_.Path().string());
    plat::MapDrive('Z', "/");
    // The drives are mapped first because the current folder is set through T:.
    ASSERT_EQ(plat::SetCurrentDir("T:\\"), 0);
}

std::string LegacyTest::WinOfHost(const std::string& hostPath) {
    return plat::FromHostPath(hostPath).value();
}

Extracted LegacyTest::ExtractAt(const std::string& archiveWin, std::uint32_t headerOffset,
                                std::int16_t notifyId) {
    // Output left by an earlier call is removed first, so exists and content describe this
    // extraction only; a decoder that fails before writing leaves exists false instead of showing
    // stale bytes.
    std::filesystem::remove(Host("out.bin"));
    Extracted e;
    e.result = decoder_.ExtractEntry(archiveWin.c_str(), Win("out.bin").c_str(), 0,
                                     static_cast<std::int32_t>(headerOffset), 0, notifyId);
    e.exists = std::filesystem::exists(Host("out.bin"));
    // Without an output file, content stays empty and only result tells what happened.
    if (e.exists) e.content = testsupport::ReadFileBytes(Host("out.bin"));
    return e;
}

Extracted LegacyTest::ExtractItem(const testsupport::ZipItem& item, std::int16_t notifyId) {
    testsupport::ZipBuilder zip;
    zip.Add(item);
    zip.WriteTo(Host("in.zip"));
    // The archive holds one entry, so HeaderOffsets().at(0) is the offset of its local header.
    return ExtractAt(Win("in.zip"), zip.HeaderOffsets().at(0), notifyId);
}

// data is what the entry claims to hold and packed is what is stored for it; the damage cases
// change them independently to make the two disagree.
testsupport::ZipItem PackedItem(std::uint16_t method, const Bytes& data, const Bytes& packed,
                                std::uint16_t flags) {
    testsupport::ZipItem item;
    item.name = "entry.bin";
    item.method = method;
    item.data = data;
    item.packed = packed;
    item.flags = flags;
    return item;
}

namespace {

// Joins words picked by rng() % 16 from the 16-word list, each followed by a newline about one
// time in 11 and otherwise a space, then cuts the result to exactly size bytes, so the last word
// may be partial.
Bytes Text(std::mt19937& rng, std::size_t size) {
    static const char* const words[] = {"the", "window", "archive", "of", "bytes", "and",
                                        "Kodrix", "installs", "every", "file", "into",
                                        "folder", "a", "code", "table", "grows"};
    Bytes out;
    while (out.size() < size) {
        const char* w = words[rng() % 16];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
        out.push_back(rng() % 11 == 0 ? '\n' : ' ');
    }
    out.resize(size);
    return out;
}

Bytes Random(std::mt19937& rng, std::size_t size) {
    Bytes out(size);
    // Each byte is the low 8 bits of one 32-bit draw.
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

std::vector<NamedInput> MakeInputs() {
    // A fixed seed gives the same inputs on every run; the inputs share one generator, so
    // reordering the calls below changes every later input.
    std::mt19937 rng(20240611);
    std::vector<NamedInput> inputs;
    inputs.push_back({"Empty", {}});
    inputs.push_back({"OneByte", {0x90}});
    inputs.push_back({"Text", Text(rng, 40000)});
    inputs.push_back({"RandomBinary", Random(rng, 30000)});

    Bytes runs;
    // Twelve runs of 3000 + 1777 * i bytes (3000 up to 22547, 153282 in all); i * 37 taken mod 256
    // gives 12 different values (0, 37, ..., 222, 3, 40, ...), so neighbouring runs never merge.
    for (int i = 0; i < 12; ++i) runs.insert(runs.end(), 3000 + 1777 * i, static_cast<std::uint8_t>(i * 37));
    inputs.push_back({"LongRuns", runs});

    // The reduce escape byte everywhere, alone and in runs.
    Bytes intro;
    // About one byte in three is 144; the others fall in 140..147, a range that also contains 144.
    for (int i = 0; i < 6000; ++i) intro.push_back(rng() % 3 == 0 ? 144 : static_cast<std::uint8_t>(rng() % 8 + 140));
    inputs.push_back({"ManyIntroBytes", intro});

    // Random bytes with copies from exactly 8192, 4096, 2048, 1024 and 512 bytes back:
    // the farthest distance of every dictionary size.
    Bytes far = Random(rng, 8192);
    // The distance halves from 8192 and the loop ends when it reaches 256, so five blocks are
    // added; the first copies bytes 0..39 to the end of the 8192 random bytes.
    for (std::size_t distance = 8192; distance >= 512; distance /= 2) {
        const std::size_t from = far.size() - distance;
        // from is fixed before the copy starts, so every copied byte comes from exactly distance
        // bytes back while far grows.
        for (std::size_t i = 0; i < 40; ++i) far.push_back(far[from + i]);
        const Bytes gap = Random(rng, 16);
        far.insert(far.end(), gap.begin(), gap.end());
    }
    inputs.push_back({"FarRepeats", far});

    // 50000 text + 20000 random + 30000 'z' + 30000 text = 130000 bytes.
    Bytes big = Text(rng, 50000);
    const Bytes r = Random(rng, 20000);
    big.insert(big.end(), r.begin(), r.end());
    big.insert(big.end(), 30000, 'z');
    const Bytes t = Text(rng, 30000);
    big.insert(big.end(), t.begin(), t.end());
    inputs.push_back({"Mixed130K", big});

    // Packs to more than 200000 bytes with every method: explode then takes a wider
    // distance root table.
    Bytes wide = Random(rng, 230000);
    const Bytes wideText = Text(rng, 60000);
    wide.insert(wide.end(), wideText.begin(), wideText.end());
    inputs.push_back({"Packs200KPlus", wide});
    return inputs;
}

}  // namespace

const std::vector<NamedInput>& RoundTripInputs() {
    // Built on the first call, which happens when the suites are instantiated; later calls return
    // the same vector.
    static const std::vector<NamedInput> inputs = MakeInputs();
    return inputs;
}

}  // namespace legacytest
