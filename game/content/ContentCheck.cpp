/*
 * Reads the shipped config rows, templates and scenes and gathers what is wrong with them as lines
 * of text. CheckContent first collects the facts that later checks compare against (largest carry
 * capacity, text keys, template names), then walks the JSON of each template and scene, and
 * finally builds it in a throwaway world. Scenes also go through CheckSceneRules. Exceptions are
 * caught close to where they arise and turned into problems, so one broken file does not hide the
 * faults of the next.
 */
#include "game/content/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/app/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/config/ConfCropData.h"
#include "game/config/ConfLanguageData.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfProductData.h"
#include "game/config/ConfUnlockData.h"
#include "game/config/ConfigReader.h"
#include "game/content/SceneRules.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStartup.h"
#include "game/core/GlobalConfig.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Holds the growing problem list and the facts the walk compares with. templates, textKeys and
// largestCapacity must be filled before File is called, since NamedTemplate and Component look
// names and sizes up in them.
struct Checker {
    std::vector<std::string> problems;
    std::set<std::string> templates;
    std::set<std::string> textKeys;
    int32_t largestCapacity = 0;

    void Problem(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

    template <class R>
    bool Row(int32_t id, const std::string& where) {
        // The row is read just to see whether reading throws; its value is dropped.
        try {
            ReadConfigRow<R>(id);
            return true;
        } catch (const std::exception& e) {
            Problem(where, e.what());
            return false;
        }
    }

    void NamedTemplate(const Json& value, const std::string& where) {
        // An empty name or a value that is not a string counts as no reference, so optional
        // template fields may stay unset.
        if (!value.is_string() || value.get<std::string>().empty()) return;
        if (!templates.count(value.get<std::string>()))
            Problem(where, "no template \"" + value.get<std::string>() + "\"");
    }

    void TemplateList(const Json& component, const char* field, const std::string& where) {
        if (!component.contains(field)) return;
        for (size_t i = 0; i < component[field].size(); ++i)
            NamedTemplate(component[field][i], where + "." + field + "[" + std::to_string(i) + "]");
    }

    // A plot, pen or machine for crop `id` needs the crop's row, a product row and the unit template.
    void Crop(const Json& component, const std::string& where) {
        // A missing ID reads as 0 and is reported by the next line like any other value below 1.
        const int32_t id = component.value("ID", 0);
        if (id < 1) return Problem(where, "ID must name a crop row");
        Row<ConfCropData>(id, where);
        Row<ConfProductData>(id, where);
        const Json& units = component.contains("List_FruitItems") ? component["List_FruitItems"] : Json::array();
        // The list needs at least as many entries as the crop's id: for crop 3 a list of two is
        // reported and a list of three passes. The names in it are looked up by TemplateList.
        if (units.size() < static_cast<size_t>(id))
            Problem(where, "List_FruitItems has no template for crop " + std::to_string(id));
    }

    void Component(const Json& component, const std::string& where) {
        const std::string type = component.value("type", "");
        const std::string at = where + "." + type;
        if (type == "CropItem" || type == "ChickenSectionItem" || type == "MilkItem" || type == "ChickenItem")
            Crop(component, at);
        // These fields are checked by name on any component type; a component without them passes.
        TemplateList(component, "List_FruitItems", at);
        TemplateList(component, "List_ProductPrefabs", at);
        for (const char* field : {"coinPrefab", "goldPrefab"})
            if (component.contains(field)) NamedTemplate(component[field], at + "." + field);
        if (type == "PlayerController") {
            // A missing FruitPos counts as no slots, so it is reported as soon as the largest
            // capacity is above 0.
            const size_t slots = component.contains("FruitPos") ? component["FruitPos"].size() : 0;
            if (slots < static_cast<size_t>(largestCapacity))
                Problem(at, "FruitPos has " + std::to_string(slots) + " carry slots; the largest capacity is " +
                                std::to_string(largestCapacity));
        }
        if (type == "LocalizedText" && component.contains("key") && !textKeys.count(component.value("key", "")))
            Problem(at, "text key \"" + component.value("key", "") + "\" has no row in the language table");
    }

    void Object(const Json& object, const std::string& file) {
        if (!object.is_object()) return;
        // Messages name the object by its name, else by its template, else as "object". Children
        // get the file and their own name, not the path of their parents.
        const std::string where = file + ": " + object.value("name", object.value("template", "object"));
        if (object.contains("template")) NamedTemplate(object["template"], where + ".template");
        for (const auto& component : object.value("components", Json::array())) Component(component, where);
        for (const auto& child : object.value("children", Json::array())) Object(child, file);
    }

    // Returns the parsed file, or null after naming the problem.
    Json File(const std::string& name) {
        Json document;
        try {
            document = Json::parse(engine::Resources::LoadText(name));
        } catch (const std::exception& e) {
            Problem(name, e.what());
            // Null is the callers' sign to skip the build and the scene rules for this file.
            return nullptr;
        }
        // A scene lists its objects under "objects"; a file without that member, such as a
        // template, is taken as one object itself.
        if (document.contains("objects"))
            for (const auto& object : document["objects"]) Object(object, name);
        else Object(document, name);
        return document;
    }

    // Builds the content the way the game does, so shapes the text checks cannot see (a field of
    // the wrong kind, a reference to no object, an unknown component) are caught too.
    void Builds(const std::string& what, const std::function<void(engine::World&)>& load) {
        try {
            engine::World world;
            load(world);
        } catch (const std::exception& e) {
            // Loader messages already start with the file's name.
            const std::string message = e.what();
            // rfind with position 0 can match just at the start, so this asks whether the message
            // begins with the file's name, which would otherwise be printed twice.
            if (message.rfind(what, 0) == 0) problems.push_back(message);
            else Problem(what, message);
        }
    }
};

std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    // A missing folder gives an empty list, where directory_iterator would throw.
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> CheckContent() {
    Checker check;
    const fs::path root = engine::Resources::ContentRoot();

    for (const auto& file : JsonFiles(root / "Configs" / "ConfProductData")) {
        const std::string stem = file.stem().string();
        // The id is what follows the table name: the stem ConfProductData12 gives 12. The row is
        // then read by that id, as the other rows are.
        const int32_t id = std::atoi(stem.c_str() + std::string("ConfProductData").size());
        try {
            const auto row = ReadConfigRow<ConfProductData>(id);
            // 30 passes; 0, -10 and 25 are reported.
            if (row.Price <= 0 || row.Price % 10 != 0)
                check.Problem(ConfigRowPath<ConfProductData>(id),
                              "Price " + std::to_string(row.Price) + " is not a positive multiple of 10");
        } catch (const std::exception& e) {
            check.Problem(file.string(), e.what());
        }
    }
    try {
        const auto capacity = ReadConfigRow<ConfLevelData>(2);
        // Stays 0 when the row cannot be read; the carry slot check then finds nothing, and the
        // unreadable row is the one problem reported.
        for (int32_t value : capacity.Value) check.largestCapacity = std::max(check.largestCapacity, value);
    } catch (const std::exception& e) {
        check.Problem("carry capacity", e.what());
    }
    for (int32_t id = 1; id <= GlobalConfig::LanguageKeyMax; ++id) {
        try {
            const auto row = ReadConfigRow<ConfLanguageData>(id);
            // insert reports through second whether the key was new. The set is also what labels
            // and guide hints are checked against, so this loop has to run before the scenes are
            // read.
            if (!check.textKeys.insert(row.Key).second)
                check.Problem(ConfigRowPath<ConfLanguageData>(id), "Key \"" + row.Key + "\" repeats an earlier row");
        } catch (const std::exception& e) {
            check.Problem("language table", e.what());
        }
    }
    // Building scenes needs the settings the game starts with; without them only the files are read.
    bool settingsRead = true;
    try {
        GameSettings::Reload();
        GameSettings::Get();
    } catch (const std::exception& e) {
        check.Problem("settings.json", e.what());
        settingsRead = false;
    }
    // The game loads the boot scene, then the game scene.
    for (const char* scene : {"Boot", "Game"})
        if (!fs::is_regular_file(root / "Scenes" / (std::string(scene) + ".json")))
            check.Problem("Scenes/" + std::string(scene), "missing; the game cannot start without it");

    // Left empty when the row cannot be read, which is different from a row with no areas: the
    // scene rules get a null pointer and skip the checks against the pad order.
    std::optional<std::vector<int>> padOrder;
    try {
        const auto row = ReadConfigRow<ConfUnlockData>(1);
        padOrder.emplace(row.UnlockAreas.begin(), row.UnlockAreas.end());
    } catch (const std::exception& e) {
        check.Problem("pad order", e.what());
    }

    RegisterGameComponents();
    // All names are collected before a file is checked, because a template may refer to one that
    // sorts after it.
    for (const auto& file : JsonFiles(root / "Templates")) check.templates.insert(file.stem().string());
    for (const auto& file : JsonFiles(root / "Templates")) {
        const std::string name = file.stem().string();
        if (check.File("Templates/" + name).is_null() || !settingsRead) continue;
        check.Builds("Templates/" + name, [&](engine::World& world) {
            // Wraps the template in a scene with a single object that names it, so it passes
            // through the same loader as real scenes.
            engine::LoadSceneJson(world, Json{{"objects", Json::array({Json{{"template", name}}})}},
                                  "Templates/" + name);
        });
    }
    for (const auto& file : JsonFiles(root / "Scenes")) {
        const std::string name = "Scenes/" + file.stem().string();
        const Json scene = check.File(name);
        if (scene.is_null()) continue;
        // The input carries pointers to locals of this function, valid for the length of the call.
        CheckSceneRules({name, &scene, padOrder ? &*padOrder : nullptr, &check.textKeys},
                        [&](const std::string& where, const std::string& what) { check.Problem(where, what); });
        if (settingsRead) check.Builds(name, [&](engine::World& world) { engine::LoadSceneJson(world, scene, name); });
    }
    return check.problems;
}
