#include "model/namesakes.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>

#include "messages/messages.hpp"
#include "model/file_names.hpp"
#include "model/type_name.hpp"
#include "tool/unicode_case.hpp"

namespace model {

namespace {

// A text of the arena of the planned models.
struct Span {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// A distinct name of the run (its first table's number) and what its model would be, its
// texts in the arena.
struct PlannedModel {
    std::uint32_t table = 0;
    Span typeName;
    Span typeKey;
    Span stem;
    Span foldedStem;
};

// The run's distinct names in the order they first come, and per table its model. The
// models' texts share one string, as thousands of short strings of their own would cost
// several times their bytes; both lists are sized once, as growing them would hold the old
// and the new room at once.
class PlannedModels {
  public:
    explicit PlannedModels(const Catalogue& catalogue)
        : catalogue_(catalogue), modelOfTable_(firstTableOfEachName(catalogue)) {
        std::size_t distinct = 0, nameBytes = 0;
        for (std::uint32_t i = 0; i < modelOfTable_.size(); ++i) {
            if (modelOfTable_[i] == i) {
                ++distinct;
                nameBytes += catalogue.name(i).size();
            }
        }
        models_.reserve(distinct);
        arena_.reserve(2 * (nameBytes + distinct));  // a file name and its folded form
        for (std::uint32_t i = 0; i < modelOfTable_.size(); ++i) {
            if (modelOfTable_[i] == i) {
                modelOfTable_[i] = static_cast<std::uint32_t>(models_.size());
                plan(i);
            } else {
                modelOfTable_[i] = modelOfTable_[modelOfTable_[i]];  // an earlier table's
            }
        }
    }

    std::size_t size() const { return models_.size(); }
    std::size_t modelOfTable(std::size_t table) const { return modelOfTable_[table]; }
    std::string_view tableName(std::size_t m) const { return catalogue_.name(models_[m].table); }
    std::string_view typeName(std::size_t m) const { return text(models_[m].typeName); }
    std::string_view typeKey(std::size_t m) const { return text(models_[m].typeKey); }
    std::string_view stem(std::size_t m) const { return text(models_[m].stem); }
    std::string_view foldedStem(std::size_t m) const { return text(models_[m].foldedStem); }

  private:
    // Per table the number of the first table of its name.
    static std::vector<std::uint32_t> firstTableOfEachName(const Catalogue& catalogue) {
        std::vector<std::uint32_t> byName(catalogue.size());
        std::iota(byName.begin(), byName.end(), std::uint32_t{0});
        std::sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::string_view nameA = catalogue.name(a), nameB = catalogue.name(b);
            return nameA != nameB ? nameA < nameB : a < b;
        });
        std::vector<std::uint32_t> first(catalogue.size());
        for (std::size_t k = 0; k < byName.size(); ++k) {
            const bool firstOfName =
                k == 0 || catalogue.name(byName[k]) != catalogue.name(byName[k - 1]);
            first[byName[k]] = firstOfName ? byName[k] : first[byName[k - 1]];
        }
        return first;
    }

    void plan(std::uint32_t table) {
        const std::string_view name = catalogue_.name(table);
        PlannedModel model;
        model.table = table;
        const std::string stem = modelFileStem(name);
        model.stem = keep(stem, {});
        model.typeName = keep(modelTypeName(name), model.stem);
        model.typeKey = keep(typeNameKey(text(model.typeName)), model.typeName);
        model.foldedStem = keep(tool::Folded(stem), model.stem);
        models_.push_back(model);
    }

    // The text's place in the arena: same's when the texts are alike (a type name is
    // mostly its file name), else a new one at the end.
    Span keep(std::string_view value, Span same) {
        if (same.size == value.size() && text(same) == value) {
            return same;
        }
        const Span added{static_cast<std::uint32_t>(arena_.size()),
                         static_cast<std::uint32_t>(value.size())};
        arena_ += value;
        return added;
    }

    std::string_view text(Span span) const {
        return std::string_view(arena_).substr(span.offset, span.size);
    }

    const Catalogue& catalogue_;
    std::vector<std::uint32_t> modelOfTable_;  // the first table's number until planned
    std::vector<PlannedModel> models_;
    std::string arena_;
};

// Sets of models that may not be written together, as a forest over their numbers.
class CollidingSets {
  public:
    explicit CollidingSets(std::size_t size) : parent_(size) {
        std::iota(parent_.begin(), parent_.end(), std::uint32_t{0});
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
        parent_[std::max(a, b)] = static_cast<std::uint32_t>(std::min(a, b));
    }

  private:
    std::vector<std::uint32_t> parent_;
};

// The models in the order of one of their keys, for finding a key and its models.
class ModelsByKey {
  public:
    using Key = std::string_view (PlannedModels::*)(std::size_t) const;

    ModelsByKey(const PlannedModels& models, Key key)
        : models_(models), key_(key), order_(models.size()) {
        std::iota(order_.begin(), order_.end(), std::uint32_t{0});
        std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::string_view keyA = keyOf(a), keyB = keyOf(b);
            return keyA != keyB ? keyA < keyB : a < b;
        });
    }

    // Joins the models that share a key with an earlier one.
    void joinAlike(CollidingSets& sets) const {
        for (std::size_t k = 1; k < order_.size(); ++k) {
            if (keyOf(order_[k]) == keyOf(order_[k - 1])) {
                sets.join(order_[k - 1], order_[k]);
            }
        }
    }

    // Calls visit with each model of the key.
    template <class Visit>
    void forEachOf(std::string_view key, Visit visit) const {
        auto k = std::lower_bound(
            order_.begin(), order_.end(), key,
            [&](std::uint32_t m, std::string_view wanted) { return keyOf(m) < wanted; });
        for (; k != order_.end() && keyOf(*k) == key; ++k) {
            visit(*k);
        }
    }

  private:
    std::string_view keyOf(std::size_t m) const { return (models_.*key_)(m); }

    const PlannedModels& models_;
    Key key_;
    std::vector<std::uint32_t> order_;
};

// Per model, the first file in name order already in the model directory that its model
// would clash with, other than its own: by folded name any file Go reads, by type name a
// file an earlier run may have written (under any of the file name rules). Kept only for
// the models that have one.
class EarlierFiles {
  public:
    EarlierFiles(const PlannedModels& models, const ModelsByKey& byTypeKey,
                 const ModelsByKey& byFoldedStem)
        : models_(models), byTypeKey_(byTypeKey), byFoldedStem_(byFoldedStem) {}

    // Notes one entry of the model directory.
    void note(std::string_view entry) {
        if (leftOutByGo(entry) || !entry.ends_with(".go")) {
            return;
        }
        const std::string_view stem = entry.substr(0, entry.size() - 3);
        byFoldedStem_.forEachOf(tool::Folded(stem),
                                [&](std::size_t m) { keepFirst(byFolded_, m, entry); });
        if (mayBeModelFile(stem)) {
            for (const std::string& key : typeKeysOfFile(stem)) {
                byTypeKey_.forEachOf(key, [&](std::size_t m) { keepFirst(byType_, m, entry); });
            }
        }
    }

    // The entry name of the file the model would clash with, or nullptr.
    const std::string* clashWith(std::size_t m) const {
        const auto found = byFolded_.find(m);
        if (found != byFolded_.end()) {
            return &found->second;
        }
        const auto other = byType_.find(m);
        return other == byType_.end() ? nullptr : &other->second;
    }

  private:
    using FileOfModel = std::map<std::size_t, std::string>;

    // The entry, when it is another file than the model's own and the first so far.
    void keepFirst(FileOfModel& files, std::size_t m, std::string_view entry) const {
        if (entry.substr(0, entry.size() - 3) == models_.stem(m)) {
            return;
        }
        const auto [found, added] = files.try_emplace(m, entry);
        if (!added && entry < found->second) {
            found->second = entry;
        }
    }

    const PlannedModels& models_;
    const ModelsByKey& byTypeKey_;
    const ModelsByKey& byFoldedStem_;
    FileOfModel byFolded_;
    FileOfModel byType_;
};

}  // namespace

Refusals refusedModels(const Catalogue& catalogue, const EntryNameStream& entryNames) {
    Refusals refusals;
    const PlannedModels models(catalogue);
    const ModelsByKey byTypeName(models, &PlannedModels::typeName);
    const ModelsByKey byFoldedStem(models, &PlannedModels::foldedStem);
    CollidingSets sets(models.size());
    byTypeName.joinAlike(sets);
    byFoldedStem.joinAlike(sets);
    // Per model the number of models of its set when it is the set's first, else 0.
    std::vector<std::uint32_t> setSize(models.size());
    for (std::size_t m = 0; m < models.size(); ++m) {
        ++setSize[sets.root(m)];
    }

    const ModelsByKey byTypeKey(models, &PlannedModels::typeKey);
    EarlierFiles earlier(models, byTypeKey, byFoldedStem);
    // The entries of a directory that could not be read through do not count.
    const bool readThrough = entryNames([&](std::string_view entry) { earlier.note(entry); });
    // The models of sets of more than one, set by set in the order of their first.
    std::vector<std::uint32_t> namesakes;
    for (std::size_t m = 0; m < models.size(); ++m) {
        if (setSize[sets.root(m)] > 1) {
            namesakes.push_back(static_cast<std::uint32_t>(m));
        }
    }
    std::stable_sort(namesakes.begin(), namesakes.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return sets.root(a) < sets.root(b); });
    std::vector<bool> refusedSet(models.size());
    std::vector<std::string_view> members;
    auto next = namesakes.begin();
    for (std::size_t m = 0; m < models.size(); ++m) {
        if (setSize[m] > 1) {
            members.clear();
            for (; next != namesakes.end() && sets.root(*next) == m; ++next) {
                members.push_back(models.tableName(*next));
            }
            refusals.lines.push_back(tool::MakeError(messages::namesakesLine(members)));
            refusedSet[m] = true;
        } else if (const std::string* file =
                       setSize[m] == 1 && readThrough ? earlier.clashWith(m) : nullptr) {
            refusals.lines.push_back(
                tool::MakeError(messages::namesakeOfFileLine(models.tableName(m), *file)));
            refusedSet[m] = true;
        }
    }
    refusals.refused.resize(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        refusals.refused[i] = refusedSet[sets.root(models.modelOfTable(i))];
    }
    return refusals;
}

}  // namespace model
