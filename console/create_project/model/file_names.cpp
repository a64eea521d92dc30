#include "model/file_names.hpp"

#include <algorithm>
#include <array>

#include "model/camel_case.hpp"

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

// Makes a file name Go compiles into the package, whatever the system: a name Go would leave
// out gets a leading "X"; in one that Go reads as a test ("_test" at the end) or as built for
// one system ("_linux", "_amd64" and the like before the first "."), the "_" before that
// last word becomes "-". The type name turns "-" and "." into "_" as well and gets the same
// leading "X", so the type a model declares stays its file name made an identifier.
void makeGoBuildTheFile(std::string& stem) {
    if (leftOutByGo(stem)) {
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
    std::string stem = slashFreeStem(tableName);
    makeGoBuildTheFile(stem);
    return stem;
}

bool mayBeModelFile(std::string_view stem) {
    std::string asTableName(stem);
    std::replace(asTableName.begin(), asTableName.end(), '_', '/');
    std::string earlier = slashFreeStem(asTableName);
    if (earlier == stem) {
        return true;
    }
    makeGoBuildTheFile(earlier);
    return earlier == stem;
}

}  // namespace model
