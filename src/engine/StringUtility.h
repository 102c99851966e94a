#ifndef ENGINE_STRINGUTILITY_H
#define ENGINE_STRINGUTILITY_H

#include <string>  // texts and tokens
#include <vector>  // token lists

#include "engine/Matrix.h"  // the result of a transform text

// The tokenizer of every tab-separated data file, the transform-text parser
// and the model group name test; an engine member without data.
class StringUtility {
public:
    // No world is this large: a placement value or setting beyond it (a
    // scale of 1e25) draws nothing or everything.
    static constexpr double kLargestWorldValue = 100000.0;

    // Appends the tokens of text to tokens (which is not cleared). Every
    // character of delimiters separates; runs of separators count as one and
    // leading or trailing ones are ignored, so no token is ever empty.
    static void split(const std::string& text, std::vector<std::string>& tokens,
                      const std::string& delimiters);

    // How a number field of a data file reads: value is what the readers
    // take, fault says for the log what in the field is not that number
    // ("has \"O0\" after its number; it reads as 4"), empty for a field that
    // is its number alone (blanks around it allowed).
    struct NumberField {
        double value = 0.0;
        std::string fault;
        bool hasNumber = false;  // the field begins with the number it reads
    };
    // A decimal number (leadingDouble). A field that is no number, or whose
    // number is larger than limit, reads as 0.
    static NumberField readNumberField(const std::string& text, double limit);
    // A whole number (leadingInt). A field that does not begin with a
    // decimal number, or whose decimal number is larger than limit, reads as
    // 0; a decimal part ("1.5") is text after the whole number.
    static NumberField readWholeNumberField(const std::string& text, double limit);

    // The reading of a transform text: the matrix, and for the log one text
    // per item whose value is not its number alone or lies beyond any world
    // ("tx=4O0 in \"tx=4O0,tz=2\" has \"O0\" after its number; it reads as
    // 4"). everyItemRead is false when an item counts as 0 or not at all: no
    // value, an unknown key, a value that is no number or beyond the range
    // of floats.
    struct TransformReading {
        Matrix matrix;
        std::vector<std::string> faults;
        bool everyItemRead = true;
    };
    static TransformReading readTransform(const std::string& text);

    // The placement of a transform text: comma-separated key=value items with
    // the keys tx, ty, tz, rx, ry, rz (degrees) and sc, giving
    // translation x rotation x scale. Each translation key sets its own
    // component; each rotation key replaces the whole rotation. Unknown keys
    // and items without a value are ignored; the empty text is the identity.
    // A value that is no number, or lies beyond the range of floats ("nan",
    // "inf", "1e39"), reads as 0; one with text after its number reads as
    // that number. Each such item, and each beyond any world, gets one log
    // line naming the data file line that a SourceLine names.
    static Matrix parseTransform(std::string text);

    // True for a name longer than two characters that ends in "mgf".
    static bool isModelGroupName(std::string name);

    // The leading decimal integer of text, as C's atoi reads it (blanks,
    // sign, digits); 0 when there is none. Clamped to the range of int.
    static int leadingInt(const char* text);
    // The leading decimal number of text (blanks, sign, digits with an
    // optional point and exponent), always with a decimal point whatever the
    // user's locale; 0.0 when there is none. Words such as "nan" and "inf"
    // are no numbers; a number beyond the range of doubles reads as an
    // infinity, which the callers refuse.
    static double leadingDouble(const char* text);
    // Whether text begins with such a number.
    static bool beginsWithNumber(const char* text);

    // How many letters must be inserted, removed or replaced to turn one
    // text into the other.
    static int editDistance(const std::string& from, const std::string& to);
    // text with the ASCII capitals in small letters.
    static std::string lowerCase(std::string text);
};

#endif
