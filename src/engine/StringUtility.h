#ifndef ENGINE_STRINGUTILITY_H
#define ENGINE_STRINGUTILITY_H

#include <string>  // texts and tokens
#include <vector>  // token lists

#include "engine/Matrix.h"  // the result of a transform text

// The tokenizer of every tab-separated data file, the transform-text parser
// and the model group name test; an engine member without data.
class StringUtility {
public:
    // Appends the tokens of text to tokens (which is not cleared). Every
    // character of delimiters separates; runs of separators count as one and
    // leading or trailing ones are ignored, so no token is ever empty.
    static void split(const std::string& text, std::vector<std::string>& tokens,
                      const std::string& delimiters);

    // The placement of a transform text: comma-separated key=value items with
    // the keys tx, ty, tz, rx, ry, rz (degrees) and sc, giving
    // translation x rotation x scale. Each translation key sets its own
    // component; each rotation key replaces the whole rotation. Unknown keys
    // and items without a value are ignored; the empty text is the identity.
    // A value that is no number, or lies beyond the range of floats ("nan",
    // "inf", "1e39"), reads as 0 with one log line naming the data file line
    // that a SourceLine names.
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
};

#endif
