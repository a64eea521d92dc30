/*
 * Answers ASCII by range checks and asks ICU for the rest, where both category and Unicode age
 * must fit.
 */
#include "model/go_unicode.hpp"

#include <unicode/uchar.h>

namespace model {

namespace {

bool knownToGo(char32_t cp) {
    UVersionInfo age;
    u_charAge(static_cast<UChar32>(cp), age);
    // Age 13.0 passes and 13.1 fails; unassigned code points have age 0.0 and pass, so callers
    // must also check the category.
    return age[0] < 13 || (age[0] == 13 && age[1] == 0);
}

}  // namespace

bool isLetter(char32_t cp) {
    if (cp < 0x80) {
        return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
    }
    return u_isalpha(static_cast<UChar32>(cp)) && knownToGo(cp);
}

bool isIdentifierChar(char32_t cp) {
    if (cp < 0x80) {
        return isLetter(cp) || (cp >= U'0' && cp <= U'9') || cp == U'_';
    }
    return isLetter(cp) ||
           (u_charType(static_cast<UChar32>(cp)) == U_DECIMAL_DIGIT_NUMBER && knownToGo(cp));
}

bool isExportedStart(char32_t cp) {
    if (cp < 0x80) {
        return cp >= U'A' && cp <= U'Z';
    }
    // Titlecase U+01C5 is a letter yet fails here.
    return u_charType(static_cast<UChar32>(cp)) == U_UPPERCASE_LETTER && knownToGo(cp);
}

}  // namespace model
