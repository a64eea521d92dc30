#include "model/file_names.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "golang/go_identifiers.hpp"
#include "golang/go_unicode.hpp"
#include "model/camel_case.hpp"
#include "tool/unicode_case.hpp"
#include "tool/utf8.hpp"

namespace model {

bool leftOutByGo(std::string_view fileName) {
    return fileName.empty() || fileName[0] == '.' || fileName[0] == '_';
}

namespace {

// The systems and architectures that Go reads from a file name as a build constraint.
constexpr auto kGoSystems = std::to_array<std::string_view>(
    {"aix", "android", "darwin", "dragonfly", "freebsd", "hurd", "illumos", "ios", "js", "linux",
     "nacl", "netbsd", "openbsd", "plan9", "solaris", "wasip1", "windows", "zos"});
constexpr auto kGoArchitectures = std::to_array<std::string_view>(
    {"386",     "amd64",  "amd64p32", "arm",       "arm64",       "arm64be", "armbe",   "loong64",
     "mips",    "mips64", "mips64le", "mips64p32", "mips64p32le", "mipsle",  "ppc",     "ppc64",
     "ppc64le", "riscv",  "riscv64",  "s390",      "s390x",       "sparc",   "sparc64", "wasm"});

template <std::size_t N>
bool holds(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Whether Go builds a file whose name, up to its first ".", is head only for one system or
// architecture: the "_"-separated words after its first "_", less a last "test", end in a
// known system or architecture (a system and an architecture end in the latter).
bool isBuildConstraint(std::string_view head) {
    const std::size_t first = head.find('_');
    const std::size_t last = head.rfind('_');
    if (first == std::string_view::npos) {
        return false;
    }
    std::string_view word = head.substr(last + 1);
    if (word == "test") {
        if (last == first) {
            return false;  // no word left before it
        }
        const std::size_t before = head.rfind('_', last - 1);
        word = head.substr(before + 1, last - before - 1);
    }
    return holds(kGoSystems, word) || holds(kGoArchitectures, word);
}

// Whether module zips and "go mod vendor" take the character into a file name
// (golang.org/x/mod's CheckFilePath): ASCII letters and digits, the blank and the signs
// !#$%&()+,-.=@[]^_{}~, and beyond ASCII only letters. Every other sign, control characters
// among them, is refused, and so are "/" and a bad byte's U+FFFD.
bool fileNameChar(char32_t cp) {
    if (cp < 0x80) {
        return golang::isLetter(cp) || (cp >= U'0' && cp <= U'9') ||
               std::string_view("!#$%&()+,-.=@[]^_{}~ ").find(static_cast<char>(cp)) !=
                   std::string_view::npos;
    }
    return golang::isLetter(cp);
}

// The converted name with every character a file name cannot hold as "_".
std::string fileNameChars(std::string camel) {
    if (tool::IsAscii(camel) && std::all_of(camel.begin(), camel.end(), [](char c) {
            return fileNameChar(static_cast<unsigned char>(c));
        })) {
        return camel;
    }
    std::string out;
    out.reserve(camel.size());
    for (std::size_t pos = 0; pos < camel.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(camel, pos);
        if (fileNameChar(cp)) {
            out.append(camel, start, pos - start);
        } else {
            out += '_';
        }
    }
    return out;
}

// The go command refuses a package holding a file whose name starts with an ASCII
// character other than a letter, a digit, "." or "_": it could be taken for an option.
bool goCommandTakesFirst(std::string_view fileName) {
    const auto c = static_cast<unsigned char>(fileName[0]);
    return c >= 0x80 || golang::isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// Makes a file name Go compiles into the package, whatever the system: a name Go would leave
// out, or whose first character the go command refuses, gets a leading "X"; in one that Go
// reads as a test ("_test" at the end) or as built for one system ("_linux", "_amd64" and
// the like before the first "."), the "_" before that last word becomes "-". The type name
// turns "-" and "." into "_" as well and gets the same leading "X".
void makeGoBuildTheFile(std::string& stem) {
    if (leftOutByGo(stem) || !goCommandTakesFirst(stem)) {
        stem.insert(0, 1, 'X');
    }
    const std::string_view head = std::string_view(stem).substr(0, stem.find('.'));
    if (isBuildConstraint(head)) {
        stem[head.rfind('_')] = '-';
    }
    if (stem.ends_with("_test")) {
        stem[stem.size() - 5] = '-';
    }
}

// The device names Windows reserves, in any letter case and whatever follows a "."; a file
// of such a name cannot be made there, and module zips refuse it.
constexpr auto kWindowsDevices = std::to_array<std::string_view>(
    {"con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
     "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"});

bool isWindowsDevice(std::string_view head) {
    return head.size() <= 4 && holds(kWindowsDevices, tool::Folded(head));
}

// A name that Windows reserves up to its first "." gets "_" there: "Aux_", "Con_.x".
void avoidWindowsDevices(std::string& stem) {
    const std::size_t dot = std::min(stem.find('.'), stem.size());
    if (isWindowsDevice(std::string_view(stem).substr(0, dot))) {
        stem.insert(dot, 1, '_');
    }
}

// The file name without ".go" by the earlier rule: the converted table name, with "/" as
// "_" so that every model file stays in the model directory ("../main" must not replace the
// project's main.go).
std::string slashFreeStem(std::string_view tableName) {
    std::string stem = stringToCamel(tableName);
    std::replace(stem.begin(), stem.end(), '/', '_');
    return stem;
}

}  // namespace

std::string modelFileStem(std::string_view tableName) {
    std::string stem = fileNameChars(stringToCamel(tableName));
    makeGoBuildTheFile(stem);
    avoidWindowsDevices(stem);
    return stem;
}

bool mayBeModelFile(std::string_view stem) {
    std::string asTableName(stem);
    std::replace(asTableName.begin(), asTableName.end(), '_', '/');
    return slashFreeStem(asTableName) == stem;
}

std::string typeNameKey(std::string_view typeName) {
    if (tool::IsAscii(typeName)) {
        return std::string(typeName);
    }
    std::string key;
    key.reserve(typeName.size());
    for (std::size_t pos = 0; pos < typeName.size();) {
        const std::size_t start = pos;
        const char32_t cp = tool::DecodeUtf8(typeName, pos);
        if (golang::isIdentifierChar(cp) && !fileNameChar(cp)) {
            key += '_';
        } else {
            key.append(typeName, start, pos - start);
        }
    }
    return key;
}

std::vector<std::string> typeKeysOfFile(std::string_view stem) {
    std::vector<std::string> keys{typeNameKey(golang::exportedIdentifier(std::string(stem)))};
    const std::size_t dot = std::min(stem.find('.'), stem.size());
    if (dot > 0 && stem[dot - 1] == '_' && isWindowsDevice(stem.substr(0, dot - 1))) {
        std::string unmarked(stem);
        unmarked.erase(dot - 1, 1);
        keys.push_back(typeNameKey(golang::exportedIdentifier(std::move(unmarked))));
    }
    return keys;
}

}  // namespace model
