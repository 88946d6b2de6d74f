/*
 * Decides which font face draws each character and cuts text into runs that share a face.
 * SplitRuns classifies each decoded character with ScriptOf; Choose turns script and language into
 * a preferred face, then tries others until the coverage callback accepts one. DefaultCoverage
 * takes the same arguments as that callback and answers from character ranges alone, without
 * looking into a font. Nothing is remembered between calls.
 */
#include "desktop/text/FontChoice.h"

#include <array>

#include "desktop/text/Utf8.h"

namespace desktop {

namespace {

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Must agree with BaseFaceFor: a language listed here without a case there would get Sans for its
// Han characters.
bool IsCjkLanguage(int language) {
    return language == language::kSimplifiedChinese || language == language::kTraditionalChinese ||
           language == language::kJapanese || language == language::kKorean;
}

// Han characters are drawn with the glyph forms of the language in use; elsewhere with
// Simplified Chinese, the language of the text keys that show when a translation is missing.
FontFace HanFace(int language) { return IsCjkLanguage(language) ? BaseFaceFor(language) : FontFace::CjkSimplified; }

// Kana and Hangul go to their own faces whatever the language, while Latin letters follow it: in
// Japanese they come first from the Japanese face.
FontFace PreferredFace(Script script, int language) {
    switch (script) {
        case Script::Devanagari:
            return FontFace::Devanagari;
        case Script::Hangul:
            return FontFace::CjkKorean;
        case Script::Kana:
            return FontFace::CjkJapanese;
        case Script::Han:
        case Script::CjkSymbol:
            return HanFace(language);
        default:
            return BaseFaceFor(language);
    }
}

FontFace Choose(char32_t c, Script script, int language, const FontCoverage& covers) {
    const FontFace preferred = PreferredFace(script, language);
    // The first face that covers c wins. With DefaultCoverage, a Latin letter in Hindi is refused
    // by Devanagari and lands on Sans. A face listed twice only costs another query.
    const std::array<FontFace, 8> order{
        preferred,           BaseFaceFor(language),    FontFace::Sans,      HanFace(language), FontFace::CjkJapanese,
        FontFace::CjkKorean, FontFace::CjkTraditional, FontFace::Devanagari};
    for (FontFace face : order) {
        if (covers(face, c)) return face;
    }
    return preferred;  // nobody has it: the preferred face shows its missing-glyph box
}

// These are ISO 15924 codes; a script without a case here gets Zyyy, the code for common
// characters.
const char* ScriptTag(Script script) {
    switch (script) {
        case Script::Latin:
            return "Latn";
        case Script::Greek:
            return "Grek";
        case Script::Cyrillic:
            return "Cyrl";
        case Script::Devanagari:
            return "Deva";
        case Script::Han:
        case Script::CjkSymbol:
            return "Hani";
        case Script::Kana:
            return "Kana";
        case Script::Hangul:
            return "Hang";
        default:
            return "Zyyy";
    }
}

// The lead byte's high bits tell the length, and each later byte carries six bits: U+20B9 becomes
// E2 82 B9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

Script ScriptOf(char32_t c) {
    if (In(c, 'A', 'Z') || In(c, 'a', 'z')) return Script::Latin;
    if (c < 0x80) return Script::Common;
    // × and ÷ lie inside the Latin range tested next, so they must be taken out first.
    if (c == 0xD7 || c == 0xF7) return Script::Common;
    if (In(c, 0xC0, 0x24F) || In(c, 0x250, 0x2AF) || In(c, 0x1E00, 0x1EFF)) return Script::Latin;
    if (In(c, 0x370, 0x3FF)) return Script::Greek;
    if (In(c, 0x400, 0x52F)) return Script::Cyrillic;
    if (In(c, 0x900, 0x97F) || In(c, 0xA8E0, 0xA8FF) || In(c, 0x1CD0, 0x1CFF)) return Script::Devanagari;
    if (In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) || In(c, 0xAC00, 0xD7FF))
        return Script::Hangul;
    // Halfwidth kana (FF66 to FF9F) and the Han marks 3005 and 3007 sit inside the symbol ranges
    // below, so the symbol test has to come after both.
    if (In(c, 0x3040, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F)) return Script::Kana;
    if (In(c, 0x2E80, 0x2FDF) || In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) ||
        In(c, 0x20000, 0x3FFFF) || c == 0x3005 || c == 0x3007)
        return Script::Han;
    if (In(c, 0x3000, 0x303F) || In(c, 0xFF00, 0xFFEF) || In(c, 0x3200, 0x33FF)) return Script::CjkSymbol;
    return Script::Common;
}

FontFace BaseFaceFor(int language) {
    switch (language) {
        case language::kSimplifiedChinese:
            return FontFace::CjkSimplified;
        case language::kTraditionalChinese:
            return FontFace::CjkTraditional;
        case language::kJapanese:
            return FontFace::CjkJapanese;
        case language::kKorean:
            return FontFace::CjkKorean;
        case language::kHindi:
            return FontFace::Devanagari;
        default:
            return FontFace::Sans;
    }
}

bool DefaultCoverage(FontFace face, char32_t c) {
    const Script script = ScriptOf(c);
    switch (face) {
        case FontFace::Sans:
            return script == Script::Latin || script == Script::Greek || script == Script::Cyrillic ||
                   script == Script::Common;
        case FontFace::Devanagari:
            // Digits, spaces and the common punctuation, but no Latin letters.
            if (script == Script::Devanagari) return true;
            // The range from U+200B holds the zero-width joiner and non-joiner, which shape
            // Devanagari clusters; refusing them would split a cluster between faces.
            return (c < 0x80 && script == Script::Common && c != '$' && c != '&' && c != '@' && c != '`') ||
                   c == 0xA0 || c == 0xD7 || c == 0xF7 || In(c, 0x200B, 0x200D) || In(c, 0x2010, 0x2026) || c == 0x20B9;
        default:
            return script != Script::Devanagari;
    }
}

// Judges the character alone, so a neutral one can get a different face here than inside a run of
// SplitRuns.
FontFace FaceForCharacter(char32_t c, int language, const FontCoverage& covers) {
    return Choose(c, ScriptOf(c), language, covers);
}

// With Sans as the base face and DefaultCoverage, "Hi 你好!" gives two runs: "Hi " in Sans and "你好!"
// in CjkSimplified, which also covers the exclamation mark.
std::vector<TextRun> SplitRuns(std::string_view text, int language, const FontCoverage& covers) {
    std::vector<TextRun> runs;
    Script runScript = Script::Common;  // the first script-bearing character of the current run
    for (const CodePoint& cp : DecodeUtf8(text)) {
        const Script script = ScriptOf(cp.value);
        const bool neutral = script == Script::Common;
        // A neutral character, or one the current run's face covers without another face being
        // preferred for its script, stays in the current run.
        if (!runs.empty()) {
            TextRun& current = runs.back();
            // A neutral character needs only coverage, so punctuation seldom cuts a run. In Hindi
            // with DefaultCoverage, "$" starts a Sans run and a following "5" stays in it.
            const bool stays =
                neutral ? covers(current.face, cp.value) : Choose(cp.value, script, language, covers) == current.face;
            if (stays) {
                AppendUtf8(current.text, cp.value);
                // A run opened by digits or punctuation is named by its first scripted character;
                // later scripts drawn with the same face leave that tag alone.
                if (runScript == Script::Common && !neutral) {
                    runScript = script;
                    if (current.face != FontFace::Devanagari) current.script = ScriptTag(script);
                }
                continue;
            }
        }
        const FontFace face = Choose(cp.value, script, language, covers);
        // A run in the Devanagari face is tagged Deva from the start, even when it opens with a
        // digit.
        TextRun run{face, {}, face == FontFace::Devanagari ? "Deva" : ScriptTag(script)};
        AppendUtf8(run.text, cp.value);
        runs.push_back(std::move(run));
        runScript = script;
    }
    return runs;
}

}  // namespace desktop
