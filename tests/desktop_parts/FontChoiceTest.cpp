/*
 * Pins down how text is read and divided among font faces before drawing. SplitRuns takes UTF-8
 * and a language number and returns runs, each pairing a face and a script tag with the text that
 * face draws; ExpectRuns compares such a list with the expected faces and texts. A coverage
 * function can be passed in to change which face has which character. DecodeUtf8 is checked both
 * directly and through SplitRuns, while the markup functions are checked apart from the font
 * choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/text/FontChoice.h"
#include "desktop/text/RichText.h"
#include "desktop/text/Utf8.h"

using namespace desktop;

namespace {

constexpr int kEnglish = 2, kJapanese = 3, kRussian = 4, kKorean = 5, kHindi = 10;

struct Expected {
    FontFace face;
    std::string text;
};

// A failed ASSERT leaves only this helper, so the loop never indexes past the shorter list and the
// calling test goes on with its next string.
void ExpectRuns(const std::vector<TextRun>& runs, const std::vector<Expected>& expected, const std::string& what) {
    ASSERT_EQ(runs.size(), expected.size()) << what;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].face, expected[i].face) << what << " run " << i;
        EXPECT_EQ(runs[i].text, expected[i].text) << what << " run " << i;
    }
}

TEST(FontChoiceTest, EachLanguageHasItsBaseFace) {
    // The position in the list is the language number: 1 is Traditional Chinese, 3 Japanese, 5
    // Korean and 10 Hindi.
    const std::vector<FontFace> expected{FontFace::CjkSimplified, FontFace::CjkTraditional, FontFace::Sans,
                                         FontFace::CjkJapanese,   FontFace::Sans,           FontFace::CjkKorean,
                                         FontFace::Sans,          FontFace::Sans,           FontFace::Sans,
                                         FontFace::Sans,          FontFace::Devanagari,     FontFace::Sans};
    for (int language = 0; language < 12; ++language) {
        EXPECT_EQ(BaseFaceFor(language), expected[static_cast<size_t>(language)]) << "language " << language;
    }
    // One step outside 0 to 11 on either side must give Sans, so callers may pass a language
    // number that has no entry.
    EXPECT_EQ(BaseFaceFor(-1), FontFace::Sans);
    EXPECT_EQ(BaseFaceFor(12), FontFace::Sans);
}

// The same Han character changes face with the language, while Hangul, kana and Devanagari keep
// their own face in English or Russian text.
TEST(FontChoiceTest, CharactersGoToTheFaceTheirScriptNeeds) {
    struct Case {
        char32_t c;
        int language;
        FontFace face;
    };
    const std::vector<Case> cases{
        {U'金', kEnglish, FontFace::CjkSimplified},  // an untranslated key in a Latin language
        {U'金', kJapanese, FontFace::CjkJapanese},   // Han in the forms of the language in use
        {U'金', 1, FontFace::CjkTraditional},
        {U'金', kKorean, FontFace::CjkKorean},
        {U'코', kEnglish, FontFace::CjkKorean},
        {U'コ', kRussian, FontFace::CjkJapanese},
        {U'प', kEnglish, FontFace::Devanagari},
        {U'a', kHindi, FontFace::Sans},  // Devanagari has no Latin letters
        {U'Я', kHindi, FontFace::Sans},
        {U'a', kJapanese, FontFace::CjkJapanese},  // CJK faces carry their own Latin
        {U'Я', kKorean, FontFace::CjkKorean},
        {U'7', kHindi, FontFace::Devanagari},  // digits stay with Hindi text
        {U'$', kHindi, FontFace::Sans},        // ... but Devanagari has no dollar sign
        {U'。', kEnglish, FontFace::CjkSimplified},
    };
    for (const Case& c : cases) {
        // std::hex stays in force on the stream, so std::dec has to follow it; without that,
        // language 10 would print as "a".
        EXPECT_EQ(FaceForCharacter(c.c, c.language), c.face)
            << "U+" << std::hex << static_cast<uint32_t>(c.c) << " in language " << std::dec << c.language;
    }
}

TEST(FontChoiceTest, MixedHindiAndLatinSplitsIntoRunsAtScriptChanges) {
    ExpectRuns(SplitRuns("पर्याप्त सिक्के नहीं हैं", kHindi), {{FontFace::Devanagari, "पर्याप्त सिक्के नहीं हैं"}}, "all Hindi");
    // Spaces and digits stay in the run they follow; a Latin word gets a run of its own.
    ExpectRuns(SplitRuns("स्तर 3 Level 3 स्तर", kHindi),
               {{FontFace::Devanagari, "स्तर 3 "}, {FontFace::Sans, "Level 3 "}, {FontFace::Devanagari, "स्तर"}},
               "Hindi, Latin, Hindi");
    // Leading digits have no run to follow, so they take the face of Hindi itself, and the break
    // comes only at the "c".
    ExpectRuns(SplitRuns("100 coins", kHindi), {{FontFace::Devanagari, "100 "}, {FontFace::Sans, "coins"}},
               "leading digits");
    ExpectRuns(SplitRuns("Coins: नहीं", kEnglish), {{FontFace::Sans, "Coins: "}, {FontFace::Devanagari, "नहीं"}},
               "Hindi word in English");
    ExpectRuns(SplitRuns("コインLv.3", kJapanese), {{FontFace::CjkJapanese, "コインLv.3"}}, "Japanese with Latin");
    EXPECT_TRUE(SplitRuns("", kHindi).empty());
}

TEST(FontChoiceTest, RunsCarryTheScriptUsedForShaping) {
    // The tag comes from the letters, not from the digits the run opens with: "12 " begins the
    // first run, yet its script is Deva. The space before "and" belongs to that run too, which
    // leaves two runs.
    const auto runs = SplitRuns("12 सिक्के and", kHindi);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].script, "Deva");
    EXPECT_EQ(runs[1].script, "Latn");
    EXPECT_EQ(SplitRuns("Монеты", kRussian).front().script, "Cyrl");
}

TEST(FontChoiceTest, CoverageDecidesWhenAFaceLacksACharacter) {
    // A machine without the CJK fonts: Han goes to whatever has it, here nothing but Sans.
    const FontCoverage sansOnly = [](FontFace face, char32_t) { return face == FontFace::Sans; };
    ExpectRuns(SplitRuns("金币 x2", kEnglish, sansOnly), {{FontFace::Sans, "金币 x2"}}, "Sans only");
    // A symbol only the CJK face has moves into it from a Devanagari run.
    const FontCoverage starInCjk = [](FontFace face, char32_t c) {
        // Only the star gets a special answer. Everything else goes to DefaultCoverage, so the
        // Hindi letters keep their usual face.
        if (c == U'★') return face == FontFace::CjkSimplified;
        return DefaultCoverage(face, c);
    };
    ExpectRuns(SplitRuns("नहीं★", kHindi, starInCjk), {{FontFace::Devanagari, "नहीं"}, {FontFace::CjkSimplified, "★"}},
               "symbol fallback");
}

TEST(FontChoiceTest, MalformedUtf8BecomesReplacementCharacters) {
    // E0 cannot be followed by 80, F0 9F is cut short by the "!", and C0 never starts a valid
    // sequence. Each of the six bad bytes becomes one U+FFFD, and the "!" after the cut sequence
    // must survive.
    const std::string bad = std::string("ok") + char(0xE0) + char(0x80) + "\xF0\x9F" + "!" + char(0xC0) + char(0xAF);
    const auto points = DecodeUtf8(bad);
    std::u32string decoded;
    for (const CodePoint& p : points) decoded += p.value;
    EXPECT_EQ(decoded, std::u32string(U"ok\uFFFD\uFFFD\uFFFD\uFFFD!\uFFFD\uFFFD"));
    // Runs hold valid UTF-8 only: the bad bytes come out as U+FFFD.
    std::string joined;
    for (const TextRun& run : SplitRuns(bad, kEnglish)) joined += run.text;
    EXPECT_EQ(joined, "ok\uFFFD\uFFFD\uFFFD\uFFFD!\uFFFD\uFFFD");
    // Offset and length count bytes, not characters: the four-byte sequence starts after "a" at
    // offset 1 and decodes to the single value U+1F431.
    const auto wide = DecodeUtf8("a\xF0\x9F\x90\xB1");
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[1].value, U'\U0001F431');
    EXPECT_EQ(wide[1].offset, 1u);
    EXPECT_EQ(wide[1].length, 4u);
}

// A tag goes only if it is known and well formed. An empty colour value or an unknown name stays
// as text, whereas a known opening tag goes even when nothing closes it.
TEST(RichTextTest, MarkupIsRemovedAndLookalikesAreKept) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<color=#FFD700>100</color>", "100"},
        {"<size=30><b>Lv.2</b></size>", "Lv.2"},
        {"a < b > c", "a < b > c"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=>x", "<color=>x"},
        {"<b>unclosed", "unclosed"},
        {"3 <", "3 <"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StripRichText(in), out) << in;
}

TEST(RichTextTest, TheFirstValidColourTagColoursTheLabel) {
    const auto gold = FirstRichTextColor("Price <color=#FFCC00>100</color>");
    // Reading through an empty optional is undefined, so the test has to stop here if no colour
    // was found.
    ASSERT_TRUE(gold.has_value());
    EXPECT_FLOAT_EQ(gold->r, 1.0f);
    // CC is 204, and 204 / 255 = 0.8. With six digits the alpha is 1.
    EXPECT_FLOAT_EQ(gold->g, 0.8f);
    EXPECT_FLOAT_EQ(gold->b, 0.0f);
    EXPECT_FLOAT_EQ(gold->a, 1.0f);
    // With eight digits the last pair is the alpha: hex 80 is 128.
    EXPECT_FLOAT_EQ(FirstRichTextColor("<color=#00000080>x</color>")->a, 128.0f / 255.0f);
    EXPECT_EQ(FirstRichTextColor("<color=red>x"), (engine::Color{1, 0, 0, 1}));
    // Two digits make no colour, so the search passes over that tag and takes the next one.
    EXPECT_EQ(FirstRichTextColor("<color=#12>a</color><color=blue>b"), (engine::Color{0, 0, 1, 1}));
    EXPECT_FALSE(FirstRichTextColor("<color=#GG0000>x").has_value());
    EXPECT_FALSE(FirstRichTextColor("plain").has_value());
    // The six digits are good, but without the closing ">" there is no tag.
    EXPECT_FALSE(FirstRichTextColor("<color=#FFFFFF").has_value());
}

}  // namespace
