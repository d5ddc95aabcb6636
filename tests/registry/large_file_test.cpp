// Files with very many keys side by side or values in one key, in the order Wine saves them
// and in others: every key and value is found without regard to case, the subkeys list in
// order, an unchanged file saves byte for byte, and changes land where Wine would put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

#include "platform/registry.h"
#include "platform/wine/registry/format.h"
#include "platform/wine/registry/hive.h"
#include "platform/wine/registry/text.h"

using namespace plat;
using namespace plat::reg;

namespace {

// Builds registry text in memory and checks the Hive parser and serializer on it: one key with
// kSiblings subkeys written in Wine's order, reversed or shuffled, three hundred unusual names
// under one key, and five thousand values in one key. Each case parses the text, looks keys and
// values up under other spellings of their case, checks that subkeys come out sorted without
// regard to case, and serializes again to compare with the input. Edits go through Hive's Create,
// SetValue, Delete and DeleteValue, and a second parse of the saved text shows that they survive.
constexpr unsigned kSiblings = 20000;
// Every built file starts with this header. Sections are appended after it, and each section
// begins with the blank line that separates it from the one before.
const char kHead[] = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n";

// Widens each byte to one char16_t, so the result is right only for ASCII text such as the names
// built here.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Pads to five digits, so Name(42) is "Key00042". With the padding, the text order of the names
// matches their numeric order, and the order checks below rely on that.
std::string Name(unsigned n) {
    char name[16];
    std::snprintf(name, sizeof name, "Key%05u", n);
    return name;
}

// Builds one key section: a header with the escaped path and a number, a #time line, and a default
// value holding n as text, so SectionOf(7) ends in @="7". The leading newline is the blank line
// between sections, so joining sections gives exactly the layout that the Serialize comparisons
// expect.
std::string SectionOf(unsigned n) {
    return "\n[Software\\\\Wide\\\\" + Name(n) + "] 1700000000\n#time=1da1a5b2c3d4e5f\n@=\"" + std::to_string(n) + "\"\n";
}

// Returns the default (empty-named) value as UTF-8, or "(none)" when the key or the value is
// missing, so a failed lookup shows up as a mismatch and not as a null dereference.
std::string DefaultText(Hive& hive, const KeyPath& path) {
    Key* key = hive.Find(path);
    const Value* value = key ? key->FindValue(u"") : nullptr;
    return value ? Utf16ToUtf8(DataString(value->data)) : "(none)";
}

// The order in which SetUp writes the sibling sections.
enum class Order { AsWineSaves, Reversed, Shuffled };

class ManySiblings : public ::testing::TestWithParam<Order> {
protected:
    // Fills order_ with 0 to kSiblings-1, rearranges it by the parameter, and writes one section
    // per entry. The fixed seed 3 makes the shuffled file the same on every run.
    void SetUp() override {
        order_.resize(kSiblings);
        std::iota(order_.begin(), order_.end(), 0u);
        if (GetParam() == Order::Reversed) std::reverse(order_.begin(), order_.end());
        if (GetParam() == Order::Shuffled) std::shuffle(order_.begin(), order_.end(), std::mt19937(3));
        text_ = kHead;
        for (unsigned n : order_) text_ += SectionOf(n);
    }
    std::vector<unsigned> order_;
    std::string text_;
};

// The subkey list must come out sorted even when the sections are reversed or shuffled, while
// Serialize must still give text_ back byte for byte in that same file order.
TEST_P(ManySiblings, AreFoundListedInOrderAndSavedAsTheyWere) {
    auto hive = Hive::Parse(text_);
    Key* wide = hive->Find({u"software", u"WIDE"});
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->subkeys.size(), kSiblings);
    for (unsigned i = 0; i < kSiblings; ++i) EXPECT_EQ(wide->subkeys[i]->name, U16(Name(i))) << i;
    // A step of 997 samples 21 names, from n = 0 up to n = 19940.
    for (unsigned n = 0; n < kSiblings; n += 997) {
        std::string shouted = Name(n);
        // Upper-cases the name, for example to "KEY00042", so the lookup below must ignore case.
        for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(DefaultText(*hive, {u"Software", u"Wide", U16(shouted)}), std::to_string(n));
    }
    // This name is one past the last one built, so it must not be found.
    EXPECT_EQ(hive->Find({u"Software", u"Wide", u"Key20000"}), nullptr);
    EXPECT_EQ(hive->Serialize(), text_);
}

TEST_P(ManySiblings, ChangesGoWhereWineWouldPutThem) {
    auto hive = Hive::Parse(text_);
    // A new key follows the section of the key before it in the tree, wherever that is.
    for (unsigned n : {0u, 7u, 12345u, kSiblings - 1}) hive->Create({u"Software", u"Wide", U16(Name(n) + "a")});
    // "A first" sorts before every "Key" name without regard to case, so its section must come
    // before SectionOf(0).
    hive->Create({u"Software", u"Wide", u"A first"});
    Key* changed = hive->Find({u"Software", u"Wide", u"KEY00042"});
    hive->SetValue(*changed, u"", ValueType::String, StringData(u"changed"));
    // The spelling differs in case from the stored name, and Delete returns true only when the key
    // existed.
    ASSERT_TRUE(hive->Delete({u"Software", u"Wide", u"key00043"}));
    const std::string out = hive->Serialize();

    // Each new "Keynnnnna" sorts directly after "Keynnnnn", so its header must begin exactly where
    // the predecessor's section ends.
    for (unsigned n : {0u, 7u, 12345u, kSiblings - 1}) {
        const std::string section = SectionOf(n);
        const auto at = out.find(section);
        ASSERT_NE(at, std::string::npos) << n;
        // The match ends at the header's closing bracket and the space after it, so the number
        // written for the new key is not checked.
        const std::string next = "\n[Software\\\\Wide\\\\" + Name(n) + "a] ";
        EXPECT_EQ(out.compare(at + section.size(), next.size(), next), 0) << n;
    }
    EXPECT_LT(out.find("[Software\\\\Wide\\\\A first] "), out.find(SectionOf(0)));
    EXPECT_EQ(out.find(SectionOf(43)), std::string::npos);

    // Parsing the edited output and serializing it again must give the same bytes.
    auto again = Hive::Parse(out);
    EXPECT_EQ(again->Serialize(), out);
    Key* wide = again->Find({u"Software", u"Wide"});
    // kSiblings less the deleted key, plus the four "a" keys and "A first".
    ASSERT_EQ(wide->subkeys.size(), kSiblings - 1 + 5);
    // Strictly increasing means the list is sorted and no two names are equal without regard to
    // case.
    for (std::size_t i = 1; i < wide->subkeys.size(); ++i)
        EXPECT_LT(CompareNoCase(wide->subkeys[i - 1]->name, wide->subkeys[i]->name), 0) << i;
    EXPECT_EQ(DefaultText(*again, {u"Software", u"Wide", u"Key00042"}), "changed");
    // The neighbour of the deleted key keeps its value.
    EXPECT_EQ(DefaultText(*again, {u"Software", u"Wide", u"Key00044"}), "44");
    EXPECT_EQ(again->Find({u"Software", u"Wide", u"Key00043"}), nullptr);
}

// The lambda turns each parameter into the label used in the generated test names.
INSTANTIATE_TEST_SUITE_P(Orders, ManySiblings, ::testing::Values(Order::AsWineSaves, Order::Reversed, Order::Shuffled),
                         [](const auto& info) {
                             return info.param == Order::AsWineSaves ? "AsWineSaves"
                                    : info.param == Order::Reversed  ? "Reversed"
                                                                     : "Shuffled";
                         });

TEST(ManySiblingsOutOfOrder, ListInTheOrderOfTheirNamesWithoutRegardToCase) {
    // Names that share starts, differ in case, hold zeros and letters beyond ASCII.
    const std::u16string letters = std::u16string(u"aBb") + u'\0' + u"\u0104\u0105\u0141z";
    // The fixed seed 5 gives the same name set on every run.
    std::mt19937 rng(5);
    std::vector<std::u16string> names;
    while (names.size() < 300) {
        // Each name is 1 to 9 characters long. The 'a' fill is only a placeholder that the next
        // line overwrites.
        std::u16string name(1 + rng() % 9, u'a');
        for (char16_t& c : name) c = letters[rng() % letters.size()];
        // Two names equal without regard to case would be the same key, so a repeat is dropped and
        // the loop draws until it has 300 distinct names.
        if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return EqualNoCase(n, name); }))
            names.push_back(name);
    }
    std::string text = kHead;
    // Sections are written in generation order, which is unsorted. The name is escaped for use
    // inside the header, and the final round trip needs this escaped form to serialize back
    // unchanged.
    for (const auto& name : names) text += "\n[Odd\\\\" + EscapeText(name, "[]") + "] 1\n\"v\"=dword:00000001\n";
    auto hive = Hive::Parse(text);
    // The expected list is sorted with the same comparison that the subkey order is checked
    // against.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return CompareNoCase(a, b) < 0; });
    const Key* odd = hive->Find({u"odd"});
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(odd->subkeys.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(odd->subkeys[i]->name, names[i]) << i;
        // A lookup by the exact name must return the same object as the list entry at that
        // position.
        EXPECT_EQ(odd->FindSubkey(names[i]), odd->subkeys[i].get()) << i;
    }
    EXPECT_EQ(hive->Serialize(), text);
}

TEST(ManyValues, AreFoundChangedAndDeletedWithoutRegardToCase) {
    constexpr unsigned kValues = 5000;
    std::string text = std::string(kHead) + "\n[Many] 1700000000\n";
    // 10000000+n printed in decimal gives eight digits that are read as the dword's hex, so n = 0
    // gives dword:10000000.
    for (unsigned n = 0; n < kValues; ++n) text += "\"V" + std::to_string(n) + "\"=dword:" + std::to_string(10000000 + n) + "\n";
    text += "\"v17\"=\"seventeen\"\n";  // a repeated name: the last one wins
    auto hive = Hive::Parse(text);
    Key* many = hive->Find({u"MANY"});
    ASSERT_NE(many, nullptr);
    // The later "v17" replaces V17 and does not add a value, so the count stays at kValues.
    ASSERT_EQ(many->Values().size(), kValues);
    // The repeat also changes the type of V17 from dword to string.
    EXPECT_EQ(DataString(many->FindValue(u"V17")->data), u"seventeen");
    EXPECT_EQ(many->FindValue(u"v4999")->type, ValueType::Number32);
    EXPECT_EQ(many->FindValue(u"V5000"), nullptr);

    EXPECT_TRUE(hive->DeleteValue(*many, u"v4999"));  // the last one
    EXPECT_TRUE(hive->DeleteValue(*many, u"V100"));   // one in the middle
    // The value is already gone, so a second delete returns false.
    EXPECT_FALSE(hive->DeleteValue(*many, u"V100"));
    hive->SetValue(*many, u"New", ValueType::String, StringData(u"x"));
    for (unsigned n = 0; n < kValues; n += 499) {
        const bool gone = n == 100 || n == 4999;
        EXPECT_EQ(many->FindValue(U16("v" + std::to_string(n))) == nullptr, gone) << n;
    }

    auto again = Hive::Parse(hive->Serialize());
    Key* reread = again->Find({u"Many"});
    // 5000 values less the two deleted ones, plus "New", gives 4999.
    ASSERT_EQ(reread->Values().size(), kValues - 1);
    // The added value comes last after saving and reading again.
    EXPECT_EQ(reread->Values().back()->name, u"New");
    EXPECT_EQ(DataString(reread->FindValue(u"v17")->data), u"seventeen");
    EXPECT_EQ(reread->FindValue(u"V100"), nullptr);
    EXPECT_NE(reread->FindValue(u"V101"), nullptr);
}

}  // namespace
