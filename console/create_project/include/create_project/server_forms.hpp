#pragma once
// The forms in which a MariaDB or MySQL server repeats a text of the login (a user name, a
// database name) in its error messages, so that a cause can hide a password in each of them.
#include <string>
#include <string_view>
#include <vector>

namespace create_project {

// The texts a server may print for text, other than text itself, as the server's own
// escaping writes them (seen from MariaDB 10.11):
// - by character: C0 but tab, line feed and carriage return, DEL and C1 as "\" and four
//   upper-case hexadecimal digits ("\001B"), a character beyond U+FFFF as one "?" per byte
//   (the handshake's utf8mb3 has no room for it), a byte that is not UTF-8 as "?";
// - by byte: each byte outside printable ASCII as "\x" and two upper-case digits ("\x1B",
//   "\xC3\xA9"), as in "Invalid utf8mb3 character string";
// - by byte read as Latin-1: a byte from 0xA0 as that Latin-1 character, control bytes as in
//   the first form, as in "Incorrect database name".
// Forms equal to text, or to an earlier form, are left out.
std::vector<std::string> serverForms(std::string_view text);

}  // namespace create_project
