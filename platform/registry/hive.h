// One registry file in memory: the tree of keys with their values, and the text it was read
// from, so that what is not changed is written back exactly as it was.
//
// Each key that has a section in the file keeps its lines: the blank lines before it, its
// key line, and its body (values, metadata such as #time, #class or #link, comments). A key
// without values but with subkeys has no section of its own, as Wine saves it. Sections keep
// the order of the file; a new one goes where Wine would put it, after the section of the
// key before it in the tree (subkeys sorted by name without regard to case).
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::reg {

using KeyPath = std::vector<std::u16string>;

struct Value {
    std::u16string name;  // empty: the default value
    std::uint32_t type = 0;
    std::string data;     // as stored: REG_SZ is UTF-16LE with its terminating zero
    std::string raw;      // its lines as read; empty once changed (then written anew)
};

// A line of a section's body: a value, or any other line kept as it was.
struct BodyLine {
    Value* value = nullptr;
    std::string raw;
};

struct Key {
    std::u16string name;
    Key* parent = nullptr;
    std::vector<std::unique_ptr<Key>> subkeys;  // in file order; new ones in sorted place
    std::vector<std::unique_ptr<Value>> values;  // in file order; new ones at the end

    bool hasSection = false;
    std::list<Key*>::iterator section;
    std::string lead;       // blank lines before the key line
    std::string keyLine;    // the key line as read, with its line end
    std::string pathText;   // the key line up to and including ']'
    std::vector<BodyLine> body;
    bool changed = false;   // key line and #time to be written anew
    std::uint64_t modified = 0;  // FILETIME of the last change

    Key* FindSubkey(std::u16string_view subName) const;
    Value* FindValue(std::u16string_view valueName) const;
};

class Hive {
public:
    // A new, empty file whose lines before the first key are preamble.
    explicit Hive(std::string preamble);
    // Raises ERegistryException when the text is not a registry file of version 2.
    static std::unique_ptr<Hive> Parse(std::string_view text);
    std::string Serialize();

    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    Key& Root() { return root_; }
    Key* Find(const KeyPath& path);
    // Creates the missing keys of the path; created tells whether the last one is new.
    // New keys are stamped with the time of now unless touch is false (reading a file).
    Key* Create(const KeyPath& path, bool* created = nullptr, bool touch = true);
    Key* CreateSubkey(Key& parent, std::u16string_view name);  // existing or new
    bool Delete(const KeyPath& path);  // the key with all its subkeys
    void SetValue(Key& key, std::u16string_view name, std::uint32_t type, std::string data);
    bool DeleteValue(Key& key, std::u16string_view name);

private:
    Key* AddSubkey(Key& parent, std::u16string name);
    void DropSections(Key& key);
    void PlaceNewSections();
    void Touch(Key& key);

    std::string preamble_;
    Key root_;
    std::list<Key*> sections_;
};

}  // namespace plat::reg
