// One registry file in memory: the tree of keys with their values, and the text it was read
// from, so that what is not changed is written back exactly as it was.
//
// The text is kept whole. Each key that has a section in the file refers to its lines there:
// the blank lines before it, its key line, and its body (values, metadata such as #time,
// #class or #link, comments). Loading only finds the key lines and builds the tree; a key's
// body is read into values the first time the key is asked about them, as most keys of a
// large file never are. A key without values but with subkeys has no section of its own, as
// Wine saves it. Sections keep the order of the file; a new one goes where Wine would put it,
// after the section of the key before it in the tree (subkeys sorted by name without regard
// to case).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wine/registry/name_index.h"

namespace plat::reg {

using KeyPath = std::vector<std::u16string>;

struct Value {
    std::u16string name;  // empty: the default value
    std::uint32_t type = 0;
    std::string data;     // as stored: REG_SZ is UTF-16LE with its terminating zero
    std::string_view raw; // its lines in the file's text; empty once changed (then written anew)
};

// A line of a section's body: a value, or any other line kept as it was.
struct BodyLine {
    Value* value = nullptr;
    std::string_view raw;  // in the file's text, or a constant
};

// What a key holds once its body has been read (or once it is made anew).
struct KeyContents {
    std::vector<std::unique_ptr<Value>> values;  // in file order; new ones at the end
    NameIndex<Value> index;                      // from kIndexedFrom values on
    std::vector<BodyLine> body;
    std::uint64_t modified = 0;  // FILETIME of the last change
    std::string path;            // the key line's path of a section made anew: "[A\\\\B]"
};

class Key {
public:
    std::u16string name;
    Key* parent = nullptr;
    std::vector<std::unique_ptr<Key>> subkeys;  // sorted by name without regard to case

    Key* FindSubkey(std::u16string_view subName) const;
    Value* FindValue(std::u16string_view valueName) const;
    const std::vector<std::unique_ptr<Value>>& Values() const { return Open().values; }

private:
    friend class Hive;
    KeyContents& Open() const;  // reads the body on first use
    void ReadBody(std::string_view lines) const;
    std::string_view Lead() const { return {section_, leadSize_}; }
    std::string_view KeyLine() const { return {section_ + leadSize_, lineSize_}; }
    std::string_view Body() const { return {section_ + leadSize_ + lineSize_, bodySize_}; }

    // The section's lines in the file's text, from the blank lines before the key line on;
    // null for a key that has no lines in the file.
    const char* section_ = nullptr;
    std::uint32_t leadSize_ = 0, lineSize_ = 0, pathSize_ = 0, bodySize_ = 0;
    bool hasSection_ = false;
    mutable bool changed_ = false;  // key line and #time to be written anew
    bool unsorted_ = false;         // while loading: subkeys not in order yet
    mutable std::unique_ptr<KeyContents> contents_;
};

class Hive {
public:
    // A new, empty file whose lines before the first key are preamble.
    explicit Hive(std::string preamble);
    // Raises ERegistryException ("not a registry file: <reason>") when the text is not a
    // registry file of version 2, is larger than 4 GB or nests keys deeper than Windows does.
    static std::unique_ptr<Hive> Parse(std::string text);
    // The file's text, handed to put in pieces in order.
    void Write(const std::function<void(std::string_view)>& put);
    std::string Serialize();

    ~Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    Key& Root() { return root_; }
    Key* Find(const KeyPath& path);
    // Creates the missing keys of the path; created tells whether the last one is new.
    // New keys are stamped with the time of now unless touch is false.
    Key* Create(const KeyPath& path, bool* created = nullptr, bool touch = true);
    Key* CreateSubkey(Key& parent, std::u16string_view name);  // existing or new
    bool Delete(const KeyPath& path);  // the key with all its subkeys
    void SetValue(Key& key, std::u16string_view name, std::uint32_t type, std::string data);
    bool DeleteValue(Key& key, std::u16string_view name);

private:
    void ReadSections();
    // In sorted place, or at the end (while loading, which sorts them once at its end).
    Key* AddSubkey(Key& parent, std::u16string name, bool atEnd = false);
    void PlaceNewSections();
    void Touch(Key& key);

    std::string text_;           // the file as read
    std::string_view preamble_;  // in text_
    bool openEnd_ = false;       // text_ ends in hex data that asks for a next line
    Key root_;
    std::vector<Key*> sections_;  // in the order they are written
};

}  // namespace plat::reg
