/*
 * Edits the in-memory tree of one registry file: lookup, creation and removal of keys and values,
 * reading a key's body on first use, and giving new keys their sections before a write. Key::Open
 * turns a section's body lines into Value objects and BodyLine entries on demand. SetValue,
 * DeleteValue and new keys go through Touch, which opens the key, marks it changed and stamps the
 * current time. Subkeys stay sorted without regard to case so that FindSubkey can binary-search
 * them. sections_ is the write order: Delete drops removed keys from it, and PlaceNewSections
 * merges new keys into it at each write.
 */
#include "platform/wine/registry/hive.h"

#include <algorithm>
#include <unordered_map>

#include "platform/wine/registry/format.h"
#include "platform/wine/registry/lines.h"
#include "platform/wine/registry/text.h"

namespace plat::reg {
namespace {

// The line that a section made anew gets for its time, written with the time of the key.
constexpr std::string_view kNewTimeLine = "#time=\n";

// A linear search, used below kIndexedFrom entries, that returns the first case-insensitive match
// or null.
template <class Item>
Item* FindAmong(const std::vector<std::unique_ptr<Item>>& items, std::u16string_view name) {
    for (const auto& item : items)
        if (EqualNoCase(item->name, name)) return item.get();
    return nullptr;
}

// The append that brings the count to exactly kIndexedFrom builds the index over all values at
// once, and each later append adds only itself; with fewer values there is no index and lookups
// scan.
void AddValue(KeyContents& contents, std::unique_ptr<Value> value) {
    auto& values = contents.values;
    values.push_back(std::move(value));
    if (values.size() == kIndexedFrom)
        contents.index.Rebuild(values);
    else if (values.size() > kIndexedFrom)
        contents.index.Add(values, values.size() - 1);
}

// Comparator for std::lower_bound, which needs subkeys already in CompareNoCase order.
bool NameBefore(const std::unique_ptr<Key>& a, std::u16string_view b) { return CompareNoCase(a->name, b) < 0; }

// The root contributes nothing, so a key B under A under the root yields A, two backslash
// characters, then B, with '[' and ']' escaped in each name.
std::string EscapedPath(const Key& key) {
    if (!key.parent) return "";
    const std::string parent = EscapedPath(*key.parent);
    const std::string own = EscapeText(key.name, "[]");
    return parent.empty() ? own : parent + "\\\\" + own;
}

}  // namespace

// --- Key ---------------------------------------------------------------------------------

Key* Key::FindSubkey(std::u16string_view subName) const {
    // Binary search relies on subkeys being sorted, which holds outside loading.
    if (subkeys.size() < kIndexedFrom) return FindAmong(subkeys, subName);
    const auto it = std::lower_bound(subkeys.begin(), subkeys.end(), subName, NameBefore);
    return it != subkeys.end() && EqualNoCase((*it)->name, subName) ? it->get() : nullptr;
}

Value* Key::FindValue(std::u16string_view valueName) const {
    const KeyContents& contents = Open();
    const auto& values = contents.values;
    return values.size() < kIndexedFrom ? FindAmong(values, valueName) : contents.index.Find(values, valueName);
}

// Even through const access this builds contents_ once, which is why contents_ and changed_ are
// mutable; a key with no lines in the file gets empty contents with modified 0.
KeyContents& Key::Open() const {
    if (contents_) return *contents_;
    contents_ = std::make_unique<KeyContents>();
    if (section_) {
        // The text after the path on the key line holds the time; a #time line in the body
        // overrides it.
        contents_->modified = KeyLineFileTime(KeyLine().substr(pathSize_));
        ReadBody(Body());
    }
    return *contents_;
}

// Adds the lines to the body: values (a repeated name: the last wins), metadata and
// whatever else, kept as it was.
void Key::ReadBody(std::string_view text) const {
    KeyContents& contents = *contents_;
    LineReader lines(text);
    std::u16string name;
    std::string dataText;
    while (!lines.Done()) {
        const std::size_t start = lines.Pos();
        const std::string_view line = lines.Next();
        std::string_view raw;
        // ReadValueLines consumes a value line together with its continuation lines, and raw spans
        // all of them.
        if (ReadValueLines(lines, start, name, dataText, raw)) {
            std::uint32_t type;
            std::string data;
            if (!ParseData(dataText, type, data)) {
                contents.body.push_back(BodyLine{nullptr, raw});  // kept, not understood
            } else if (Value* existing = FindValue(name)) {
                existing->type = type;
                existing->data = std::move(data);
                existing->raw = {};
                changed_ = true;
            } else {
                auto value = std::make_unique<Value>(Value{name, type, std::move(data), raw});
                // The line points at the Value, so it keeps its place when the value later
                // changes.
                contents.body.push_back(BodyLine{value.get(), {}});
                AddValue(contents, std::move(value));
            }
            continue;
        }
        if (Content(line).starts_with(kTimeTag)) contents.modified = TimeTagFileTime(Content(line).substr(kTimeTag.size()));
        contents.body.push_back(BodyLine{nullptr, line});
    }
}

// --- Hive --------------------------------------------------------------------------------

Hive::Hive(std::string preamble) : text_(std::move(preamble)), preamble_(text_) {}

// The keys are freed in the order of their places in memory, which is mostly the order they
// were made in: freeing them down the tree would visit a file's keys all over memory when its
// subkeys were not listed in order.
Hive::~Hive() {
    // Subkeys are moved out and cleared during the walk, so no Key's destructor recurses into a
    // subtree.
    std::vector<std::unique_ptr<Key>> keys;
    std::vector<Key*> walk = {&root_};
    while (!walk.empty()) {
        Key* key = walk.back();
        walk.pop_back();
        for (auto& sub : key->subkeys) {
            walk.push_back(sub.get());
            keys.push_back(std::move(sub));
        }
        key->subkeys.clear();
    }
    // std::less gives a total order over unrelated pointers, which the built-in < does not
    // guarantee.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return std::less<>()(a.get(), b.get()); });
}

Key* Hive::Find(const KeyPath& path) {
    Key* key = &root_;
    for (const auto& name : path) {
        key = key->FindSubkey(name);
        if (!key) return nullptr;
    }
    return key;
}

// created reflects only the last name: an empty path returns the root with created false, and for
// path {A, B} with A present only B is made.
Key* Hive::Create(const KeyPath& path, bool* created, bool touch) {
    Key* key = &root_;
    bool isNew = false;
    for (const auto& name : path) {
        Key* sub = key->FindSubkey(name);
        isNew = !sub;
        if (!sub) {
            sub = AddSubkey(*key, name);
            if (touch) Touch(*sub);
        }
        key = sub;
    }
    if (created) *created = isNew;
    return key;
}

// A new subkey is always stamped; an existing one is returned untouched.
Key* Hive::CreateSubkey(Key& parent, std::u16string_view name) {
    if (Key* existing = parent.FindSubkey(name)) return existing;
    Key* key = AddSubkey(parent, std::u16string(name));
    Touch(*key);
    return key;
}

bool Hive::Delete(const KeyPath& path) {
    Key* key = Find(path);
    if (!key || !key->parent) return false;
    std::vector<const Key*> gone;
    auto collect = [&gone](auto& self, const Key& k) -> void {
        if (k.hasSection_) gone.push_back(&k);
        for (const auto& sub : k.subkeys) self(self, *sub);
    };
    collect(collect, *key);
    std::sort(gone.begin(), gone.end());
    // Removed keys must leave sections_ before the erase below frees them, or Write would follow
    // dangling pointers.
    std::erase_if(sections_, [&gone](const Key* k) { return std::binary_search(gone.begin(), gone.end(), k); });

    Key& parent = *key->parent;
    // Erasing the unique_ptr frees the whole subtree; the parent keeps its time.
    parent.subkeys.erase(std::find_if(parent.subkeys.begin(), parent.subkeys.end(), [key](const auto& k) { return k.get() == key; }));
    return true;
}

void Hive::SetValue(Key& key, std::u16string_view name, std::uint32_t type, std::string data) {
    // Touch opens the key, so contents_ exists for the dereference below.
    Touch(key);
    if (Value* existing = key.FindValue(name)) {
        existing->type = type;
        existing->data = std::move(data);
        existing->raw = {};
        return;
    }
    KeyContents& contents = *key.contents_;
    auto value = std::make_unique<Value>(Value{std::u16string(name), type, std::move(data), {}});
    // After the last value or metadata line, before trailing comments and blank lines.
    auto pos = contents.body.end();
    while (pos != contents.body.begin() && !std::prev(pos)->value && !std::prev(pos)->raw.starts_with("#")) --pos;
    // For a key made anew the body is empty, so the value goes first; PlaceNewSections later puts
    // the #time line ahead of it.
    contents.body.insert(pos, BodyLine{value.get(), {}});
    AddValue(contents, std::move(value));
}

bool Hive::DeleteValue(Key& key, std::u16string_view name) {
    Value* value = key.FindValue(name);
    if (!value) return false;
    Touch(key);
    KeyContents& contents = *key.contents_;
    auto& body = contents.body;
    body.erase(std::find_if(body.rbegin(), body.rend(), [value](const BodyLine& l) { return l.value == value; }).base() - 1);
    auto& values = contents.values;
    const auto it = std::find_if(values.rbegin(), values.rend(), [value](const auto& v) { return v.get() == value; }).base() - 1;
    const std::size_t position = static_cast<std::size_t>(it - values.begin());
    // RemoveLast is tried only while more than kIndexedFrom values exist; with exactly
    // kIndexedFrom, removing one leaves too few and the index is cleared, while otherwise a failed
    // RemoveLast means a rebuild.
    const bool indexed = values.size() > kIndexedFrom && contents.index.RemoveLast(values, position);
    values.erase(it);
    if (values.size() < kIndexedFrom)
        contents.index.Clear();
    else if (!indexed)
        contents.index.Rebuild(values);
    return true;
}

// upper_bound puts a name after any equal ones; callers look the name up first.
Key* Hive::AddSubkey(Key& parent, std::u16string name, bool atEnd) {
    auto key = std::make_unique<Key>();
    key->name = std::move(name);
    key->parent = &parent;
    auto& subkeys = parent.subkeys;
    if (atEnd) return subkeys.emplace_back(std::move(key)).get();
    const auto pos = std::upper_bound(subkeys.begin(), subkeys.end(), key,
                                      [](const auto& a, const auto& b) { return CompareNoCase(a->name, b->name) < 0; });
    return subkeys.insert(pos, std::move(key))->get();
}

// Gives a section to every key that Wine would save with one and has none yet, placed after
// the section of the key before it in the tree.
void Hive::PlaceNewSections() {
    struct Placed {
        const Key* after;  // the section it follows; null: before all
        Key* key;
    };
    std::vector<Placed> placed;
    // Only keys that already had a section update this, so new sections that follow the same old
    // one share it and lie consecutively in placed.
    const Key* after = nullptr;
    auto visit = [&](auto& self, Key& key) -> void {
        const bool hasValues = key.contents_ && !key.contents_->values.empty();
        if (key.hasSection_) {
            after = &key;
        } else if (key.parent ? hasValues || key.subkeys.empty() : hasValues) {
            KeyContents& contents = key.Open();
            key.hasSection_ = true;
            key.changed_ = true;
            contents.path = "[" + EscapedPath(key) + "]";
            if (!contents.modified) contents.modified = FileTimeNow();
            // The line starts with '#', so later SetValue calls put values after it, and Write
            // restamps it because changed_ is set.
            contents.body.insert(contents.body.begin(), BodyLine{nullptr, kNewTimeLine});
            placed.push_back({after, &key});
        }
        for (auto& sub : key.subkeys) self(self, *sub);
    };
    visit(visit, root_);
    if (placed.empty()) return;

    // Each run of new sections goes after the section it follows: the others move back,
    // from the last one on, by the number of new ones before them.
    std::unordered_map<const Key*, std::size_t> runs;  // first of each run in placed
    // Walking backwards leaves each entry at the lowest index of its run.
    for (std::size_t i = placed.size(); i-- > 0;) runs[placed[i].after] = i;
    auto putRun = [&](const Key* follows, std::size_t& to) {
        const auto run = runs.find(follows);
        if (run == runs.end()) return;
        std::size_t end = run->second;
        while (end < placed.size() && placed[end].after == follows) ++end;
        while (end-- > run->second) sections_[--to] = placed[end].key;
    };
    const std::size_t oldSize = sections_.size();
    sections_.resize(oldSize + placed.size());
    std::size_t to = sections_.size();
    // Merging from the back moves each old entry before anything overwrites it. Example: sections_
    // [A, B] and placed [{null, Z}, {A, X}, {A, Y}] give [Z, A, X, Y, B].
    for (std::size_t from = oldSize; from-- > 0;) {
        putRun(sections_[from], to);
        sections_[--to] = sections_[from];
    }
    putRun(nullptr, to);
}

void Hive::Touch(Key& key) {
    // Open must come first: Write treats a key that has contents_ as read, so contents made
    // without its body would drop its lines.
    KeyContents& contents = key.Open();
    key.changed_ = true;
    contents.modified = FileTimeNow();
}

}  // namespace plat::reg
