#include "game/content/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/app/Resources.h"
#include "game/config/ConfCropData.h"
#include "game/config/ConfLanguageData.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfProductData.h"
#include "game/config/ConfigReader.h"
#include "game/core/GlobalConfig.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct Checker {
    std::vector<std::string> problems;
    std::set<std::string> templates;
    std::set<std::string> textKeys;
    int32_t largestCapacity = 0;

    void Problem(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

    template <class R>
    bool Row(int32_t id, const std::string& where) {
        try {
            ReadConfigRow<R>(id);
            return true;
        } catch (const std::exception& e) {
            Problem(where, e.what());
            return false;
        }
    }

    void NamedTemplate(const Json& value, const std::string& where) {
        if (!value.is_string() || value.get<std::string>().empty()) return;
        if (!templates.count(value.get<std::string>())) Problem(where, "no template \"" + value.get<std::string>() + "\"");
    }

    void TemplateList(const Json& component, const char* field, const std::string& where) {
        if (!component.contains(field)) return;
        for (size_t i = 0; i < component[field].size(); ++i)
            NamedTemplate(component[field][i], where + "." + field + "[" + std::to_string(i) + "]");
    }

    // A plot, pen or machine for crop `id` needs the crop's row, a product row and the unit template.
    void Crop(const Json& component, const std::string& where) {
        const int32_t id = component.value("ID", 0);
        if (id < 1) return Problem(where, "ID must name a crop row");
        Row<ConfCropData>(id, where);
        Row<ConfProductData>(id, where);
        const Json& units = component.contains("List_FruitItems") ? component["List_FruitItems"] : Json::array();
        if (units.size() < static_cast<size_t>(id)) Problem(where, "List_FruitItems has no template for crop " + std::to_string(id));
    }

    void Component(const Json& component, const std::string& where) {
        const std::string type = component.value("type", "");
        const std::string at = where + "." + type;
        if (type == "CropItem" || type == "ChickenSectionItem" || type == "MilkItem" || type == "ChickenItem") Crop(component, at);
        TemplateList(component, "List_FruitItems", at);
        TemplateList(component, "List_ProductPrefabs", at);
        for (const char* field : {"coinPrefab", "goldPrefab"})
            if (component.contains(field)) NamedTemplate(component[field], at + "." + field);
        if (type == "PlayerController") {
            const size_t slots = component.contains("FruitPos") ? component["FruitPos"].size() : 0;
            if (slots < static_cast<size_t>(largestCapacity))
                Problem(at, "FruitPos has " + std::to_string(slots) + " carry slots; the largest capacity is " +
                                std::to_string(largestCapacity));
        }
        if (type == "LocalizedText" && component.contains("key") && !textKeys.count(component.value("key", "")))
            Problem(at, "text key \"" + component.value("key", "") + "\" has no row in the language table");
        if (type == "AreaManager" && component.contains("List_GuideText"))
            for (const auto& key : component["List_GuideText"])
                if (key.is_string() && !key.get<std::string>().empty() && !textKeys.count(key.get<std::string>()))
                    Problem(at, "guide text key \"" + key.get<std::string>() + "\" has no row in the language table");
    }

    void Object(const Json& object, const std::string& file) {
        if (!object.is_object()) return;
        const std::string where = file + ": " + object.value("name", object.value("template", "object"));
        if (object.contains("template")) NamedTemplate(object["template"], where + ".template");
        for (const auto& component : object.value("components", Json::array())) Component(component, where);
        for (const auto& child : object.value("children", Json::array())) Object(child, file);
    }

    void File(const fs::path& path, const std::string& name) {
        Json document;
        try {
            document = Json::parse(engine::Resources::LoadText(name));
        } catch (const std::exception& e) {
            return Problem(name, e.what());
        }
        if (document.contains("objects"))
            for (const auto& object : document["objects"]) Object(object, name);
        else
            Object(document, name);
        (void)path;
    }
};

std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> CheckContent() {
    Checker check;
    const fs::path root = engine::Resources::ContentRoot();

    for (const auto& file : JsonFiles(root / "Configs" / "ConfProductData")) {
        const std::string stem = file.stem().string();
        const int32_t id = std::atoi(stem.c_str() + std::string("ConfProductData").size());
        try {
            const auto row = ReadConfigRow<ConfProductData>(id);
            if (row.Price <= 0 || row.Price % 10 != 0)
                check.Problem(ConfigRowPath<ConfProductData>(id), "Price " + std::to_string(row.Price) +
                                                                      " is not a positive multiple of 10");
        } catch (const std::exception& e) {
            check.Problem(file.string(), e.what());
        }
    }
    try {
        const auto capacity = ReadConfigRow<ConfLevelData>(2);
        for (int32_t value : capacity.Value) check.largestCapacity = std::max(check.largestCapacity, value);
    } catch (const std::exception& e) {
        check.Problem("carry capacity", e.what());
    }
    for (int32_t id = 1; id <= GlobalConfig::LanguageKeyMax; ++id) {
        try {
            const auto row = ReadConfigRow<ConfLanguageData>(id);
            if (!check.textKeys.insert(row.Key).second)
                check.Problem(ConfigRowPath<ConfLanguageData>(id), "Key \"" + row.Key + "\" repeats an earlier row");
        } catch (const std::exception& e) {
            check.Problem("language table", e.what());
        }
    }
    for (const auto& file : JsonFiles(root / "Templates")) check.templates.insert(file.stem().string());
    for (const auto& file : JsonFiles(root / "Templates")) check.File(file, "Templates/" + file.stem().string());
    for (const auto& file : JsonFiles(root / "Scenes")) check.File(file, "Scenes/" + file.stem().string());
    return check.problems;
}
