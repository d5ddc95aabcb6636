/*
 * Reads a Wine registry text file into a tree of keys and writes it back, reusing the original
 * text of lines and headers that no edit changed. Parse builds the tree from section and value
 * lines. Each key keeps its header line, the blank lines before it (lead), and a body in which
 * understood values point at Value objects while every other line is kept raw. sections_ holds, in
 * file order, the keys that have a section. Create, SetValue, DeleteValue and Delete mark keys
 * changed and stamp their time; Serialize first gives new keys a section, then rewrites only
 * changed headers, their #time lines and values whose raw text was cleared.
 */
#include "platform/registry/hive.h"

#include <algorithm>

#include "platform/registry.h"
#include "platform/registry/format.h"
#include "platform/registry/text.h"

namespace plat::reg {
namespace {

constexpr std::string_view kSignature = "WINE REGISTRY Version 2";
constexpr std::string_view kTimeTag = "#time=";
// A FILETIME counts 100-nanosecond ticks from 1601; kTicks1601To1970 is the tick count at the
// start of 1970, where the key line's seconds begin.
constexpr std::uint64_t kTicksPerSecond = 10000000;
constexpr std::uint64_t kTicks1601To1970 = 116444736000000000ull;

// Each line keeps its own line end, so joining the pieces gives back the text unchanged.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t len = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, len));
        text.remove_prefix(len);
    }
    return lines;
}

std::string_view Content(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

bool IsBlank(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Empty names are dropped, so leading, doubled or trailing backslashes add no key; "" gives the
// empty path, which is the root.
KeyPath SplitPath(std::u16string_view text) {
    KeyPath path;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\\', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) path.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

// A value line: its name and where its data starts. False when the line is no value.
bool ParseValueName(std::string_view content, std::u16string& name, std::size_t& dataPos) {
    // A quoted name is unescaped up to its closing quote, starting after the opening one; spaces
    // may stand on both sides of the equals sign.
    std::size_t pos;
    if (content.starts_with("@")) {
        name.clear();
        pos = 1;
    } else {
        pos = 1;
        if (!UnescapeText(content, pos, '"', name)) return false;
    }
    while (pos < content.size() && content[pos] == ' ') ++pos;
    if (pos == content.size() || content[pos] != '=') return false;
    ++pos;
    while (pos < content.size() && content[pos] == ' ') ++pos;
    dataPos = pos;
    return true;
}

// Reads hex digits until the first other character, so "1f" gives 31; past 16 digits the high bits
// are shifted out.
std::uint64_t ParseFileTime(std::string_view hex) {
    std::uint64_t value = 0;
    for (char c : Content(hex)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
        if (digit < 0) break;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return value;
}

std::uint64_t ParseKeyLineTime(std::string_view rest) {
    rest = TrimLeft(rest);
    std::uint64_t seconds = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') break;
        seconds = seconds * 10 + static_cast<unsigned>(c - '0');
    }
    // Decimal seconds since 1970 become ticks since 1601, so 1 gives kTicks1601To1970 + 10000000;
    // no digits, or zero, give 0, which PlaceNewSections treats as unset.
    return seconds ? kTicks1601To1970 + seconds * kTicksPerSecond : 0;
}

// Moves the blank lines at the end of lines into the text returned.
template <class Lines, class RawOf>
std::string TakeTrailingBlanks(Lines& lines, RawOf raw) {
    // Walks back while raw gives a line and that line is blank; a value line, for which raw gives
    // null, stops the walk.
    std::size_t first = lines.size();
    while (first > 0 && raw(lines[first - 1]) && IsBlank(*raw(lines[first - 1]))) --first;
    std::string lead;
    for (std::size_t i = first; i < lines.size(); ++i) lead += *raw(lines[i]);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
    return lead;
}

// The root has no parent and adds nothing; names are escaped with [ and ] as special characters,
// and joined by an escaped backslash, two backslash characters.
std::string EscapedPath(const Key& key) {
    if (!key.parent) return "";
    const std::string parent = EscapedPath(*key.parent);
    const std::string own = EscapeText(key.name, "[]");
    return parent.empty() ? own : parent + "\\\\" + own;
}

}  // namespace

Key* Key::FindSubkey(std::u16string_view subName) const {
    for (const auto& k : subkeys)
        if (EqualNoCase(k->name, subName)) return k.get();
    return nullptr;
}

Value* Key::FindValue(std::u16string_view valueName) const {
    for (const auto& v : values)
        if (EqualNoCase(v->name, valueName)) return v.get();
    return nullptr;
}

Hive::Hive(std::string preamble) : preamble_(std::move(preamble)) {}

std::unique_ptr<Hive> Hive::Parse(std::string_view text) {
    // The signature must open the text; the rest of that line goes into the preamble, because no
    // section has started yet.
    if (!text.starts_with(kSignature)) throw ERegistryException("Not a registry file of version 2");
    auto hive = std::make_unique<Hive>("");
    const auto lines = SplitLines(text);
    std::vector<std::string> preamble;
    Key* current = nullptr;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::string_view content = Content(line);

        std::size_t pathEnd = 1;
        std::u16string pathText;
        if (content.starts_with("[") && UnescapeText(content, pathEnd, ']', pathText)) {
            // Blank lines at the end of the previous section, or of the preamble, move into this
            // key's lead so that they stay before its header.
            std::string lead = current
                ? TakeTrailingBlanks(current->body, [](BodyLine& l) { return l.value ? nullptr : &l.raw; })
                : TakeTrailingBlanks(preamble, [](std::string& l) { return &l; });
            // With touch false, reading a file marks nothing changed and stamps no time.
            Key* key = hive->Create(SplitPath(pathText), nullptr, false);
            current = key;
            if (key->hasSection) {  // a second section of the same key: merged into the first
                // The repeated header and its lead are dropped; the lines that follow join the
                // first section's body, and changed makes Serialize write a new header.
                key->changed = true;
                continue;
            }
            key->hasSection = true;
            key->section = hive->sections_.insert(hive->sections_.end(), key);
            key->lead = std::move(lead);
            key->keyLine = line;
            key->pathText = content.substr(0, pathEnd);
            key->modified = ParseKeyLineTime(content.substr(pathEnd));
            continue;
        }
        if (!current) {
            preamble.emplace_back(line);
            continue;
        }

        std::u16string name;
        std::size_t dataPos;
        // A line that starts like a value but whose name or data does not parse is kept raw.
        if ((content.starts_with("\"") || content.starts_with("@")) && ParseValueName(content, name, dataPos)) {
            std::string raw(line);
            std::string data(content.substr(dataPos));
            // Long hex data goes on after a backslash on the following lines.
            if (data.starts_with("hex")) {
                // Each backslash at a line end joins the next line with its leading blanks
                // trimmed; raw collects the lines whole, so the value can be written back exactly
                // as it was.
                while (TrimRight(data).ends_with("\\") && i + 1 < lines.size()) {
                    data = std::string(TrimRight(data));
                    data.pop_back();
                    raw += lines[++i];
                    data += TrimLeft(Content(lines[i]));
                }
            }
            std::uint32_t type;
            std::string bytes;
            if (ParseData(data, type, bytes)) {
                // Clearing raw makes Serialize format the data afresh at the first occurrence's
                // place; the later line is not kept.
                if (Value* existing = current->FindValue(name)) {  // a repeated name: the last wins
                    existing->type = type;
                    existing->data = std::move(bytes);
                    existing->raw.clear();
                    current->changed = true;
                } else {
                    auto value = std::make_unique<Value>(Value{std::move(name), type, std::move(bytes), raw});
                    current->body.push_back(BodyLine{value.get(), {}});
                    current->values.push_back(std::move(value));
                }
                continue;
            }
            current->body.push_back(BodyLine{nullptr, std::move(raw)});  // kept, not understood
            continue;
        }
        // The #time line sets the key's time and stays in the body unchanged.
        if (content.starts_with(kTimeTag)) current->modified = ParseFileTime(content.substr(kTimeTag.size()));
        current->body.push_back(BodyLine{nullptr, std::string(line)});
    }
    for (const auto& l : preamble) hive->preamble_ += l;
    return hive;
}

std::string Hive::Serialize() {
    PlaceNewSections();
    std::string out = preamble_;
    // Only the last line of a file may lack its line end; whatever follows it is new.
    auto put = [&out](std::string_view piece) {
        // A line end is added only between pieces, when the text so far ends without one and the
        // piece is not empty.
        if (!out.empty() && out.back() != '\n' && !piece.empty()) out += '\n';
        out += piece;
    };
    for (Key* key : sections_) {
        put(key->lead);
        // An unchanged key writes its original header line; a changed one gets pathText followed
        // by its new time from KeyLineTime.
        put(key->changed ? key->pathText + KeyLineTime(key->modified) + "\n" : key->keyLine);
        for (const BodyLine& line : key->body) {
            if (line.value)
                put(line.value->raw.empty() ? FormatValue(line.value->name, line.value->type, line.value->data)
                                            : line.value->raw);
            else if (key->changed && line.raw.starts_with(kTimeTag))
                put(TimeLine(key->modified));
            else
                put(line.raw);
        }
    }
    return out;
}

Key* Hive::Find(const KeyPath& path) {
    Key* key = &root_;
    for (const auto& name : path) {
        key = key->FindSubkey(name);
        if (!key) return nullptr;
    }
    return key;
}

Key* Hive::Create(const KeyPath& path, bool* created, bool touch) {
    Key* key = &root_;
    bool isNew = false;
    for (const auto& name : path) {
        Key* sub = key->FindSubkey(name);
        // created reports only whether the last name was new; with an empty path it is false and
        // the root is returned.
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

Key* Hive::CreateSubkey(Key& parent, std::u16string_view name) {
    if (Key* existing = parent.FindSubkey(name)) return existing;
    Key* key = AddSubkey(parent, std::u16string(name));
    Touch(*key);
    return key;
}

bool Hive::Delete(const KeyPath& path) {
    Key* key = Find(path);
    if (!key || !key->parent) return false;
    // The sections of the key and its whole subtree leave sections_ before the key objects are
    // freed, because sections_ holds pointers to them.
    DropSections(*key);
    auto& siblings = key->parent->subkeys;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [key](const auto& k) { return k.get() == key; }));
    return true;
}

void Hive::SetValue(Key& key, std::u16string_view name, std::uint32_t type, std::string data) {
    Touch(key);
    // An existing value keeps its place in the body; clearing raw makes Serialize format it from
    // the new data.
    if (Value* existing = key.FindValue(name)) {
        existing->type = type;
        existing->data = std::move(data);
        existing->raw.clear();
        return;
    }
    auto value = std::make_unique<Value>(Value{std::u16string(name), type, std::move(data), {}});
    // After the last value or metadata line, before trailing comments and blank lines.
    auto pos = key.body.begin();
    // pos ends just after the last value or line starting with #: with a body of #time, a value
    // and a blank line, the new value goes before the blank line.
    for (auto it = key.body.begin(); it != key.body.end(); ++it)
        if (it->value || it->raw.starts_with("#")) pos = it + 1;
    key.body.insert(pos, BodyLine{value.get(), {}});
    key.values.push_back(std::move(value));
}

bool Hive::DeleteValue(Key& key, std::u16string_view name) {
    Value* value = key.FindValue(name);
    if (!value) return false;
    Touch(key);
    // Both the body line and the owning values entry go; the body erase comes first, while value
    // still points at a live object.
    key.body.erase(std::find_if(key.body.begin(), key.body.end(), [value](const BodyLine& l) { return l.value == value; }));
    key.values.erase(std::find_if(key.values.begin(), key.values.end(), [value](const auto& v) { return v.get() == value; }));
    return true;
}

Key* Hive::AddSubkey(Key& parent, std::u16string name) {
    auto key = std::make_unique<Key>();
    key->name = std::move(name);
    key->parent = &parent;
    // Subkeys stay sorted by CompareNoCase; a new key goes before the first greater name, so after
    // any equal ones.
    auto pos = std::find_if(parent.subkeys.begin(), parent.subkeys.end(),
                            [&](const auto& k) { return CompareNoCase(k->name, key->name) > 0; });
    return parent.subkeys.insert(pos, std::move(key))->get();
}

void Hive::DropSections(Key& key) {
    if (key.hasSection) sections_.erase(key.section);
    key.hasSection = false;
    for (auto& sub : key.subkeys) DropSections(*sub);
}

// Gives a section to every key that Wine would save with one and has none yet, placed after
// the section of the key before it in the tree.
void Hive::PlaceNewSections() {
    auto insertAt = sections_.begin();
    auto visit = [&](auto& self, Key& key) -> void {
        // A key other than the root needs a section when it has values or no subkeys, so an empty
        // leaf is not lost; the root needs one only for values.
        const bool needs = key.parent ? (!key.values.empty() || key.subkeys.empty()) : !key.values.empty();
        if (key.hasSection) {
            // Keys are visited in tree order, so each new section follows the last section met
            // before it.
            insertAt = std::next(key.section);
        } else if (needs) {
            key.hasSection = true;
            key.section = sections_.insert(insertAt, &key);
            insertAt = std::next(key.section);
            // A new section gets a blank line before it and an empty #time line in its body, which
            // Serialize fills from modified because changed is set.
            key.lead = "\n";
            key.pathText = "[" + EscapedPath(key) + "]";
            key.changed = true;
            if (!key.modified) key.modified = FileTimeNow();
            key.body.insert(key.body.begin(), BodyLine{nullptr, std::string(kTimeTag) + "\n"});
        }
        for (auto& sub : key.subkeys) self(self, *sub);
    };
    visit(visit, root_);
}

// Every edit stamps the key with the current time, which goes into its header and its #time line.
void Hive::Touch(Key& key) {
    key.changed = true;
    key.modified = FileTimeNow();
}

}  // namespace plat::reg
