#pragma once
// The strict reader of one JSON text (RFC 8259): it checks the syntax of the whole text and
// tells a listener what stands at its top level, the only level anything is taken from.
#include <string>
#include <string_view>

#include "tool/expected.hpp"

namespace tool {

// What a reader of the top level is told, in the order of the text. A text found invalid
// later may already have told some of it: a listener keeps what it hears until the reading
// has succeeded.
class TopLevelListener {
  public:
    // The kind of the top-level value when it is no object: "an array", "a string",
    // "a number", "true", "false" or "null".
    virtual void notAnObject(std::string_view kind) = 0;
    // A member of the top-level object by its name, escapes decoded and bytes outside valid
    // UTF-8 read as U+FFFD; true when its value is wanted.
    virtual bool wantsMember(std::string_view name) = 0;
    // The value of a wanted member when it is a string, decoded as the name is.
    virtual void stringValue(std::string value) = 0;
    // The kind of a wanted member's value when it is no string: "a number", "true",
    // "false", "null", "an object" or "an array".
    virtual void otherValue(std::string_view kind) = 0;

  protected:
    ~TopLevelListener() = default;
};

// Reads text, telling listener what stands at its top level. Arrays and objects nested more
// than 10000 deep make a text invalid. When the text is not one valid JSON text, the error
// says where its first fault is (line and column, both from 1, the column in characters) and
// what stands there, never a byte of a string: "not valid JSON at line 2, column 5: expected
// a member name in double quotes, found \"}\"".
Expected<void> ReadJson(std::string_view text, TopLevelListener& listener);

}  // namespace tool
