// Writes the seed corpus of the fuzz targets from the test encoders:
//   make_seeds <corpus folder>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/legacy/implode_encoder.h"
#include "support/legacy/reduce_encoder.h"
#include "support/legacy/shrink_encoder.h"
#include "support/little_endian_writer.h"
#include "support/zip_builder.h"

using testsupport::Bytes;

namespace {

std::filesystem::path root;

// Each target gets its own subfolder of root; root must be set first, as main does.
void Save(const std::string& target, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(root / target);
    std::ofstream(root / target / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Control byte, uncompressed size, compressed data: the decoder targets' input.
void SaveEntry(const std::string& target, const std::string& name, std::uint8_t control,
               const Bytes& data, const Bytes& packed) {
    // Same layout as SplitInput reads: control byte, little-endian size, then the packed data.
    Bytes b = {control};
    testsupport::PutLe32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), packed.begin(), packed.end());
    Save(target, name, b);
}

}  // namespace

int main(int argc, char** argv) {
    // Any argument count but one folder ends with status 2.
    if (argc != 2) return 2;
    root = argv[1];
    // The fixed seed makes every run write the same corpus.
    std::mt19937 rng(99);
    std::string words;
    while (words.size() < 3000) words += std::to_string(rng() % 300) + (rng() % 7 ? " the " : "\n");
    const Bytes text(words.begin(), words.end());
    Bytes random(700);
    for (auto& b : random) b = static_cast<std::uint8_t>(rng());
    Bytes large(12000);  // fills the shrink code table
    // Values below 64 repeat often across 12000 bytes.
    for (auto& b : large) b = static_cast<std::uint8_t>(rng() % 64);

    SaveEntry("inflate", "text", 0, text, testsupport::RawDeflate(text));
    SaveEntry("inflate", "random", 0, random, testsupport::RawDeflate(random));
    // Level 6, with strategy 4 forcing fixed Huffman codes.
    SaveEntry("inflate", "fixed", 0, text, testsupport::RawDeflate(text, 6, 4 /* Z_FIXED */));
    SaveEntry("stored", "text", 0, text, text);
    for (int kind = 0; kind < 4; ++kind) {
        testsupport::ImplodeOptions o;
        // Kind's bit 0 picks the literal tree and bit 1 the big dictionary; the control byte comes
        // from ImplodeFlags for the same options.
        o.literalTree = kind & 1;
        o.bigDictionary = kind & 2;
        SaveEntry("explode", "text" + std::to_string(kind), static_cast<std::uint8_t>(testsupport::ImplodeFlags(o)),
                  text, testsupport::ImplodeEncode(text, o));
    }
    SaveEntry("unshrink", "text", 0, text, testsupport::ShrinkEncode(text));
    SaveEntry("unshrink", "random", 0, random, testsupport::ShrinkEncode(random));
    SaveEntry("unshrink", "fulltable", 0, large, testsupport::ShrinkEncode(large));
    // Factor f goes into control bits 4 and 5 as f - 1, which fuzz_unreduce maps to method 1 + f:
    // factor 4 is method 5.
    for (int factor = 1; factor <= 4; ++factor)
        SaveEntry("unreduce", "text" + std::to_string(factor), static_cast<std::uint8_t>((factor - 1) << 4), text,
                  testsupport::ReduceEncode(text, factor));

    testsupport::ZipBuilder zip;
    // The archive's entries all hold the first 600 bytes of the text.
    const Bytes small(text.begin(), text.begin() + 600);
    zip.AddFolder("dir/");
    zip.AddStored("dir/stored.txt", std::string(small.begin(), small.end()));
    zip.AddDeflated("deflated.txt", std::string(small.begin(), small.end()));
    auto add = [&](const std::string& name, std::uint16_t method, const Bytes& packed, std::uint16_t flags) {
        testsupport::ZipItem item;
        item.name = name;
        item.method = method;
        item.data = small;
        item.packed = packed;
        item.flags = flags;
        zip.Add(item);
    };
    add("shrunk.txt", 1, testsupport::ShrinkEncode(small), 0);
    add("reduced.txt", 5, testsupport::ReduceEncode(small, 4), 0);
    // Flags 6 set general-purpose bits 1 and 2 for the imploded entry.
    add("imploded.txt", 6, testsupport::ImplodeEncode(small), 6);
    Save("archive", "mixed.zip", zip.Build());
    return 0;
}
