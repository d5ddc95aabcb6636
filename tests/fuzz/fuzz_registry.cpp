// Fuzz target: arbitrary bytes as a registry file. What loads must save, load again to the
// same keys and values, and save again to the same bytes; with keys read before saving, and
// with a value changed and keys made, too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry.h"
#include "platform/wine/registry/hive.h"

using plat::reg::Hive;
using plat::reg::Key;

namespace {

// Every key below key with its values, in the order they are listed.
void List(const Key& key, std::u16string& out) {
    out += u'[';
    for (const auto& v : key.Values()) {
        out += v->name;
        out += u'=';
        out += static_cast<char16_t>(v->type);
        for (unsigned char c : v->data) out += static_cast<char16_t>(c);
        out += u'\n';
    }
    for (const auto& sub : key.subkeys) {
        out += sub->name;
        List(*sub, out);
    }
    out += u']';
}

std::u16string Listing(Hive& hive) {
    std::u16string out;
    List(hive.Root(), out);
    return out;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

// Saves hive, loads what it saved: the same keys and values, and the same bytes saved again.
void CheckRoundTrip(Hive& hive) {
    const std::string saved = hive.Serialize();
    std::unique_ptr<Hive> again;
    try {
        again = Hive::Parse(saved);
    } catch (const plat::ERegistryException&) {
        std::abort();  // what we saved is no registry file
    }
    Check(again->Serialize() == saved);
    Check(Listing(*again) == Listing(hive));
}

std::unique_ptr<Hive> Load(const std::uint8_t* data, std::size_t size) {
    try {
        return Hive::Parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const plat::ERegistryException&) {
        return nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Saved without a key read first: sections go out as they came in.
    auto unread = Load(data, size);
    if (!unread) return 0;
    CheckRoundTrip(*unread);

    // Every key read first.
    auto read = Load(data, size);
    Listing(*read);
    CheckRoundTrip(*read);

    // A value changed in the first key, a key made beside it and one deep below it.
    auto changed = Load(data, size);
    Key& root = changed->Root();
    Key& first = root.subkeys.empty() ? root : *root.subkeys.front();
    changed->SetValue(first, u"Fuzz", plat::ValueType::String, std::string("x\0\0\0", 4));
    changed->CreateSubkey(first, u"fuzz new");
    changed->Create({u"Fuzz", u"A", u"B"});
    CheckRoundTrip(*changed);
    return 0;
}
