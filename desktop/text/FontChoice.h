#pragma once
// Which font draws which part of a label.
//
// The game's fonts cover different scripts: Noto Sans has Latin, Greek and Cyrillic; each face of
// the Noto Sans CJK collection has Han, kana, Hangul and Latin, with the glyph forms of its own
// language; Noto Sans Devanagari has Devanagari, digits and punctuation but no Latin letters.
// The current language picks a base face (the CJK face of a CJK language, Devanagari for Hindi,
// Noto Sans otherwise); each character then goes to the face its script asks for, or, when that
// face lacks it, to the first face that has it. Characters of no particular script (spaces,
// digits, punctuation, combining marks) stay in the run they follow, so a Hindi sentence with
// one English word becomes three runs at most, not one per space.
//
// Pure functions: coverage comes from a predicate, which the renderer answers from the loaded
// fonts and tests answer from the fonts' known character sets.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

enum class FontFace { Sans, CjkJapanese, CjkKorean, CjkSimplified, CjkTraditional, Devanagari };
inline constexpr int kFontFaceCount = 6;

enum class Script { Common, Latin, Greek, Cyrillic, Devanagari, Han, Kana, Hangul, CjkSymbol };

// Language indexes of the localization table.
namespace language {
inline constexpr int kSimplifiedChinese = 0, kTraditionalChinese = 1, kEnglish = 2, kJapanese = 3, kRussian = 4,
                     kKorean = 5, kHindi = 10;
}

Script ScriptOf(char32_t c);
// The face a language's text is set in; Noto Sans for an index outside the table.
FontFace BaseFaceFor(int language);

// Whether a face has a glyph for a character.
using FontCoverage = std::function<bool(FontFace, char32_t)>;
// The character sets of the Noto fonts the game ships with, by script.
bool DefaultCoverage(FontFace face, char32_t c);

struct TextRun {
    FontFace face;
    std::string text;    // valid UTF-8
    std::string script;  // four-letter script tag for shaping ("Deva", "Latn", ...)
};

// The face for one character on its own (no run to stay in).
FontFace FaceForCharacter(char32_t c, int language, const FontCoverage& covers = DefaultCoverage);
// The text cut into maximal runs of one face each, in order; empty text gives no runs.
std::vector<TextRun> SplitRuns(std::string_view text, int language, const FontCoverage& covers = DefaultCoverage);

}  // namespace desktop
