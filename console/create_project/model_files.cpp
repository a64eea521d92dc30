#include "console/create_project/model_files.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>

#include "console/create_project/models.hpp"
#include "console/create_project/names.hpp"
#include "internal/tool/utf8.hpp"

namespace create_project {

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
    if (first == std::string_view::npos) {
        return false;
    }
    std::vector<std::string_view> words;
    for (std::size_t pos = first; pos != std::string_view::npos;) {
        const std::size_t next = head.find('_', pos + 1);
        words.push_back(
            head.substr(pos + 1, next == std::string_view::npos ? next : next - pos - 1));
        pos = next;
    }
    if (words.back() == "test") {
        words.pop_back();
    }
    return !words.empty() &&
           (holds(kGoSystems, words.back()) || holds(kGoArchitectures, words.back()));
}

// Go leaves out a file whose name begins with "." or "_".
bool leftOutByGo(std::string_view fileName) {
    return fileName.empty() || fileName[0] == '.' || fileName[0] == '_';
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

// Whether a file of the model directory may be a model that this command wrote, by either
// rule: read with its "_" as "/", its name converts back to itself. Names given by hand
// ("helpers.go", "user_ext.go") mostly do not.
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

// The text with every code point case-folded (simple folding): two file names Go refuses
// in one package, as equal but for letter case, fold alike.
std::string folded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (const char c = text[pos]; (c & 0x80) == 0) {  // ASCII, nearly every name
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            ++pos;
            continue;
        }
        const char32_t cp = tool::DecodeUtf8(text, pos);
        tool::AppendUtf8(
            out, static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT)));
    }
    return out;
}

// A distinct name of the run and what its model would be.
struct PlannedModel {
    std::string_view tableName;
    std::string typeName;
    std::string stem;
    std::string foldedStem;
};

// The quoted names of a line: “a”、“b”.
std::string quotedNames(const std::vector<std::string_view>& names) {
    std::string text;
    for (const std::string_view name : names) {
        text += (text.empty() ? "“" : "、“") + std::string(name) + "”";
    }
    return text;
}

// Sets of models that may not be written together, as a forest over their numbers.
class CollidingSets {
  public:
    explicit CollidingSets(std::size_t size) : parent_(size) {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }
    std::size_t root(std::size_t i) {
        while (parent_[i] != i) {
            i = parent_[i] = parent_[parent_[i]];
        }
        return i;
    }
    // Puts the later model into the set of the earlier, so that a set's root is its first.
    void join(std::size_t earlier, std::size_t later) {
        const std::size_t a = root(earlier), b = root(later);
        parent_[std::max(a, b)] = std::min(a, b);
    }

  private:
    std::vector<std::size_t> parent_;
};

// Joins the models that share a key with an earlier one.
template <class Key>
void joinAlike(const std::vector<PlannedModel>& models, Key key, CollidingSets& sets) {
    std::unordered_map<std::string_view, std::size_t> first;
    for (std::size_t m = 0; m < models.size(); ++m) {
        const auto [found, added] = first.try_emplace(key(models[m]), m);
        if (!added) {
            sets.join(found->second, m);
        }
    }
}

// Stems of files by a key, in name order.
using FilesByKey = std::unordered_map<std::string, std::vector<std::string>>;

// A file of the key other than the model's own, or nullptr.
const std::string* otherFile(const FilesByKey& files, const std::string& key,
                             const std::string& stem) {
    const auto found = files.find(key);
    if (found == files.end()) {
        return nullptr;
    }
    const auto other = std::find_if(found->second.begin(), found->second.end(),
                                    [&](const std::string& file) { return file != stem; });
    return other == found->second.end() ? nullptr : &*other;
}

// What the files already in the model directory would clash with: by folded name any file
// Go reads, by type name a file an earlier run may have written.
class EarlierFiles {
  public:
    explicit EarlierFiles(std::vector<std::string> entryNames) {
        std::sort(entryNames.begin(), entryNames.end());  // a line names the first
        for (const std::string& entry : entryNames) {
            if (leftOutByGo(entry) || !entry.ends_with(".go")) {
                continue;
            }
            std::string stem = entry.substr(0, entry.size() - 3);
            byFoldedStem_[folded(stem)].push_back(stem);
            if (mayBeModelFile(stem)) {
                byTypeName_[exportedIdentifier(stem)].push_back(std::move(stem));
            }
        }
    }

    // The file the model would clash with, or nullptr.
    const std::string* clashWith(const PlannedModel& model) const {
        const std::string* file = otherFile(byFoldedStem_, model.foldedStem, model.stem);
        return file != nullptr ? file : otherFile(byTypeName_, model.typeName, model.stem);
    }

  private:
    FilesByKey byFoldedStem_;
    FilesByKey byTypeName_;
};

}  // namespace

std::string modelFileStem(std::string_view tableName) {
    std::string stem = slashFreeStem(tableName);
    makeGoBuildTheFile(stem);
    return stem;
}

std::vector<bool> refusedModels(const Catalogue& catalogue,
                                const std::vector<std::string>& entryNames,
                                std::vector<tool::Error>& failures) {
    std::vector<PlannedModel> models;
    std::unordered_map<std::string_view, std::size_t> modelNumbers;
    std::vector<std::size_t> modelOfTable(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const std::string_view name = catalogue.name(i);
        const auto [found, added] = modelNumbers.try_emplace(name, models.size());
        if (added) {
            std::string stem = modelFileStem(name);
            std::string foldedStem = folded(stem);
            models.push_back({name, modelTypeName(name), std::move(stem), std::move(foldedStem)});
        }
        modelOfTable[i] = found->second;
    }
    CollidingSets sets(models.size());
    joinAlike(
        models, [](const PlannedModel& m) -> std::string_view { return m.typeName; }, sets);
    joinAlike(
        models, [](const PlannedModel& m) -> std::string_view { return m.foldedStem; }, sets);
    std::vector<std::vector<std::string_view>> members(models.size());
    for (std::size_t m = 0; m < models.size(); ++m) {
        members[sets.root(m)].push_back(models[m].tableName);
    }

    const EarlierFiles earlier(entryNames);
    std::vector<bool> refusedSet(models.size());
    for (std::size_t m = 0; m < models.size(); ++m) {
        if (members[m].size() > 1) {
            failures.push_back(
                tool::MakeError("表" + quotedNames(members[m]) + "的模型同名，均未生成！\n"));
            refusedSet[m] = true;
        } else if (const std::string* file =
                       members[m].empty() ? nullptr : earlier.clashWith(models[m])) {
            failures.push_back(tool::MakeError("表" + quotedNames(members[m]) + "的模型与已有的“" +
                                               *file + ".go”同名，未生成！\n"));
            refusedSet[m] = true;
        }
    }
    std::vector<bool> refused(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        refused[i] = refusedSet[sets.root(modelOfTable[i])];
    }
    return refused;
}

}  // namespace create_project
