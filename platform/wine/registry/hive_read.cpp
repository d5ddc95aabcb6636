// Loading a file: one pass over its lines that finds the key lines, builds the tree and
// notes where each section's lines are. Value lines are only stepped over here (with the
// lines that continue them); a key reads them when it is first asked (Key::Open).
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/registry.h"
#include "platform/wine/registry/format.h"
#include "platform/wine/registry/hive.h"
#include "platform/wine/registry/lines.h"
#include "platform/wine/registry/text.h"

namespace plat::reg {
namespace {

constexpr std::string_view kSignature = "WINE REGISTRY Version 2";
// Windows nests keys no deeper than this.
constexpr std::size_t kMaxDepth = 512;
// Places in the text are kept in 32 bits.
constexpr std::size_t kMaxText = std::numeric_limits<std::uint32_t>::max();

// The names between the backslashes of a key line's path (empty ones left out).
// Sections that a loaded file can gain without moving its list of them.
constexpr std::size_t kRoomForNewSections = 1024;

std::size_t CountKeyLines(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("\n["); at != std::string_view::npos; at = text.find("\n[", at + 2)) ++count;
    return count;
}

void SplitPath(std::u16string_view text, std::vector<std::u16string_view>& parts) {
    parts.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\\', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Three folded units of a name from unit at on, then how many of them there are: the
// order of these numbers is the order of the names (CompareNoCase) as far as they reach.
std::uint64_t NameChunk(std::u16string_view name, std::size_t at) {
    std::uint64_t chunk = 0;
    for (std::size_t k = at; k < at + 3; ++k) chunk = chunk << 16 | (k < name.size() ? FoldCase(name[k]) : 0);
    const std::size_t left = at < name.size() ? name.size() - at : 0;
    return chunk << 16 | std::min<std::size_t>(3, left);
}

// Sorts keys by name without regard to case. Their names lie all over memory, so they are
// not compared in place: each round copies three units of each name next to its key, sorts
// by those, and goes on with the runs that agree so far.
void SortByName(std::vector<std::unique_ptr<Key>>& keys) {
    struct Slot {
        std::uint64_t chunk;
        Key* key;
    };
    struct Run {
        std::size_t first, last, at;  // slots [first, last) agree on their names' units before at
    };
    std::vector<Slot> slots(keys.size());
    std::vector<Run> runs = {{0, slots.size(), 0}};
    for (std::size_t i = 0; i < keys.size(); ++i) slots[i].key = keys[i].get();
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        for (std::size_t i = run.first; i < run.last; ++i) slots[i].chunk = NameChunk(slots[i].key->name, run.at);
        std::sort(slots.begin() + run.first, slots.begin() + run.last,
                  [](const Slot& a, const Slot& b) { return a.chunk < b.chunk; });
        for (std::size_t first = run.first; first < run.last;) {
            std::size_t last = first + 1;
            while (last < run.last && slots[last].chunk == slots[first].chunk) ++last;
            // Names that go on past these three units differ further on (names are unique).
            if (last - first > 1 && (slots[first].chunk & 0xFFFF) == 3) runs.push_back({first, last, run.at + 3});
            first = last;
        }
    }
    for (auto& key : keys) (void)key.release();
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i].reset(slots[i].key);
}

}  // namespace

std::unique_ptr<Hive> Hive::Parse(std::string text) {
    if (text.empty()) throw ERegistryException("not a registry file: it is empty");
    if (!text.starts_with(kSignature))
        throw ERegistryException("not a registry file: it does not begin with \"" + std::string(kSignature) + "\"");
    if (text.size() > kMaxText) throw ERegistryException("not a registry file: it is larger than 4 GB");
    auto hive = std::make_unique<Hive>(std::move(text));
    hive->ReadSections();
    return hive;
}

void Hive::ReadSections() {
    const std::string_view text = text_;
    Key* current = nullptr;     // whose section the lines belong to; none: the preamble
    bool repeated = false;      // a second section of current, read into the first
    std::size_t bodyStart = 0;  // behind current's key line
    std::size_t contentEnd = 0; // behind the last line that is not blank
    auto endSection = [&](std::size_t end) {
        if (!current)
            preamble_ = text.substr(0, end);
        else if (repeated)
            current->ReadBody(text.substr(bodyStart, end - bodyStart));
        else
            current->bodySize_ = static_cast<std::uint32_t>(end - bodyStart);
    };

    // Files list subkeys mostly in order: a name after the last subkey is new. Others are
    // looked up in the sorted subkeys, and once a key's subkeys are out of order, through
    // an index of them (for as long as the loading lasts; they are sorted at its end).
    std::unordered_map<const Key*, NameIndex<Key>> indexes;
    auto subkeyOf = [&](Key& parent, std::u16string_view name) {
        auto& subkeys = parent.subkeys;
        const int order = subkeys.empty() ? 1 : CompareNoCase(name, subkeys.back()->name);
        if (order == 0) return subkeys.back().get();
        if (order > 0 && !parent.unsorted_) return AddSubkey(parent, std::u16string(name), true);
        NameIndex<Key>* index = nullptr;
        if (!parent.unsorted_) {
            if (Key* found = parent.FindSubkey(name)) return found;
            parent.unsorted_ = true;
        } else if (const auto it = indexes.find(&parent); it != indexes.end()) {
            index = &it->second;
            if (Key* found = index->Find(subkeys, name)) return found;
        } else {
            for (const auto& sub : subkeys)
                if (EqualNoCase(sub->name, name)) return sub.get();
        }
        Key* added = AddSubkey(parent, std::u16string(name), true);
        if (index)
            index->Add(subkeys, subkeys.size() - 1);
        else if (subkeys.size() >= kIndexedFrom)
            indexes[&parent].Rebuild(subkeys);
        return added;
    };
    // Consecutive key lines mostly share the start of their paths: the keys of the last one
    // are looked up again only from where the new path leaves it.
    std::vector<Key*> chain;
    std::vector<std::u16string_view> parts;
    auto keyOfPath = [&]() {
        std::size_t same = 0;
        while (same < parts.size() && same < chain.size() && EqualNoCase(chain[same]->name, parts[same])) ++same;
        chain.resize(same);
        Key* key = same ? chain.back() : &root_;
        for (std::size_t i = same; i < parts.size(); ++i) {
            key = subkeyOf(*key, parts[i]);
            chain.push_back(key);
        }
        return key;
    };
    sections_.reserve(CountKeyLines(text) + kRoomForNewSections);

    LineReader lines(text);
    std::u16string pathText, name;
    std::string dataText;
    std::string_view raw;
    while (!lines.Done()) {
        const std::size_t start = lines.Pos();
        const std::string_view line = lines.Next();
        const std::string_view content = Content(line);
        std::size_t pathEnd = 1;
        if (content.starts_with('[') && UnescapeText(content, pathEnd, ']', pathText)) {
            endSection(contentEnd);  // the blank lines before the key line go with it
            SplitPath(pathText, parts);
            if (parts.size() > kMaxDepth)
                throw ERegistryException("not a registry file: its keys nest deeper than " + std::to_string(kMaxDepth) +
                                         " levels");
            current = keyOfPath();
            repeated = current->hasSection_;
            if (repeated) {  // merged into the first section; its key line and blank lines go
                current->Open();
                current->changed_ = true;
            } else {
                current->hasSection_ = true;
                current->section_ = text.data() + contentEnd;
                current->leadSize_ = static_cast<std::uint32_t>(start - contentEnd);
                current->lineSize_ = static_cast<std::uint32_t>(line.size());
                current->pathSize_ = static_cast<std::uint32_t>(pathEnd);
                sections_.push_back(current);
            }
            bodyStart = contentEnd = lines.Pos();
            continue;
        }
        // Only a value line that ends in a backslash may take the following lines along.
        if (current && MayContinue(content) && ReadValueLines(lines, start, name, dataText, raw)) {
            contentEnd = lines.Pos();
            openEnd_ = lines.Done() && WantsNextLine(dataText);
            continue;
        }
        if (!IsBlank(line)) contentEnd = lines.Pos();
    }
    endSection(text.size());  // blank lines at the end stay with the last section

    indexes.clear();
    auto sort = [](auto& self, Key& key) -> void {
        if (key.unsorted_) SortByName(key.subkeys);
        key.unsorted_ = false;
        for (auto& sub : key.subkeys) self(self, *sub);
    };
    sort(sort, root_);
}

}  // namespace plat::reg
