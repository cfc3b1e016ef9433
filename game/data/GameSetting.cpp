/*
 * Loads the run's settings from a JSON asset into a slot held by the world, and picks which
 * scene-style list applies. LoadForRun puts defaults in the slot, locates the file and hands it to
 * LoadFile, which reads the text and lets FromJson fill a fresh object through Reader. Reader
 * reports a wrong field by throwing, and FromJson turns that into a false result with the reason.
 * The new values are moved in after the whole asset has been read, so a refused one leaves the
 * defaults standing. Instance performs the same load when nothing has filled the slot before.
 */
#include "game/data/GameSetting.h"

#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/resources/JsonDocument.h"
#include "engine/resources/JsonFieldReader.h"
#include "game/data/NewLevelGroup.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {

// The run's settings: the loaded asset, or the defaults when there is none.
struct SettingSlot {
    explicit SettingSlot(engine::World&) {}
    // Null until LoadForRun first runs; after that the same object is kept and overwritten,
    // because callers hold references to it.
    std::shared_ptr<GameSetting> setting;
};

// A field of the wrong shape: the whole asset is refused with one line naming the field.
[[noreturn]] void Wrong(const std::string& field, const char* expected) {
    // Caught in FromJson, so Reader must be used inside its try block. A bad Kill in the third
    // style reads "field 'lis_SceneStyle[2].Kill' should be a number".
    throw std::invalid_argument("field '" + field + "' should be " + expected);
}

// The fields of one JSON object; `where` is the path of the object ("" for the asset,
// "lis_SceneStyle[2]." for a style), so every error names the whole field.
class Reader {
public:
    // Keeps a reference to the object, so the parsed JSON must outlive the reader.
    Reader(const nlohmann::json& object, std::string where) : m_object(object), m_where(std::move(where)) {}

    // A member the data leaves out, or gives as null, keeps the field's value.
    const nlohmann::json* Find(const char* name) const {
        // Null here means "keep what the field holds", for a missing member and an explicit null
        // alike; the typed readers return without touching the field.
        auto it = m_object.find(name);
        return it == m_object.end() || it->is_null() ? nullptr : &*it;
    }
    std::string Path(const char* name) const { return m_where + name; }

    template <class T>
    requires std::is_arithmetic_v<T>
    void Number(const char* name, T& field) const {
        const nlohmann::json* j = Find(name);
        if (!j) return;
        // A value the field cannot hold (1e30 in an int) is an error, not an undefined conversion.
        const std::optional<T> n = j->is_number() ? engine::JsonFieldReader::NumberOf<T>(*j) : std::nullopt;
        // The message separates a number that does not fit from a value of another type, such as a
        // text or a bool.
        if (!n) Wrong(Path(name), j->is_number() ? "a number in range" : "a number");
        field = *n;
    }
    void Text(const char* name, std::string& field) const {
        const nlohmann::json* j = Find(name);
        if (!j) return;
        if (!j->is_string()) Wrong(Path(name), "a text");
        field = j->get<std::string>();
    }
    void Texts(const char* name, std::vector<std::string>& field) const {
        const nlohmann::json* j = Find(name);
        if (!j) return;
        if (!j->is_array()) Wrong(Path(name), "a list of texts");
        // Collected apart and moved in at the end, so the new list replaces the old one instead of
        // adding to it; an empty array empties the field.
        std::vector<std::string> out;
        for (std::size_t i = 0; i < j->size(); ++i) {
            // Null is refused inside a list: leaving a value out works for members, not for
            // elements.
            if (!(*j)[i].is_string()) Wrong(Path(name) + "[" + std::to_string(i) + "]", "a text");
            out.push_back((*j)[i].get<std::string>());
        }
        field = std::move(out);
    }
    void Pair(const char* name, glm::vec2& field) const {
        const nlohmann::json* j = Find(name);
        if (!j) return;
        // The length must be exactly 2; a longer array is refused, not cut.
        if (!j->is_array() || j->size() != 2) Wrong(Path(name), "2 numbers");
        float xy[2];
        for (std::size_t i = 0; i < 2; ++i) {
            const nlohmann::json& e = (*j)[i];
            const std::optional<float> n = e.is_number() ? engine::JsonFieldReader::NumberOf<float>(e) : std::nullopt;
            if (!n) Wrong(Path(name), "2 numbers in range");
            xy[i] = *n;
        }
        field = glm::vec2(xy[0], xy[1]);
    }
    void Styles(const char* name, std::vector<GameSetting::SceneStyle>& field) const {
        const nlohmann::json* j = Find(name);
        if (!j) return;
        if (!j->is_array()) Wrong(Path(name), "a list of scene styles");
        std::vector<GameSetting::SceneStyle> styles;
        for (std::size_t i = 0; i < j->size(); ++i) {
            const std::string where = Path(name) + "[" + std::to_string(i) + "]";
            if (!(*j)[i].is_object()) Wrong(where, "a scene style (an object)");
            // The path ends in a dot so that Path can simply append the member's name. The element
            // belongs to the array in the parsed document, which outlives this reader.
            const Reader s((*j)[i], where + ".");
            // Begins from the struct's defaults, not from the style formerly at this index: one
            // that leaves out Kill gets 10.
            GameSetting::SceneStyle style;
            s.Text("SceneStyleName", style.SceneStyleName);
            s.Text("SkinIcon_1", style.SkinIcon_1);
            s.Text("BossLevelName", style.BossLevelName);
            s.Text("AwardLevelName", style.AwardLevelName);
            s.Number("Kill", style.Kill);
            s.Texts("LevelList", style.LevelList);
            styles.push_back(std::move(style));
        }
        field = std::move(styles);
    }

private:
    const nlohmann::json& m_object;
    std::string m_where;
};

}  // namespace

// The first call in a world without loaded settings does the load, and a failure is logged, not
// passed on. The pointer can be dereferenced either way, because LoadForRun creates the object
// before the steps that can fail.
GameSetting& GameSetting::Instance() {
    engine::World& world = engine::World::Current();
    SettingSlot& slot = world.Service<SettingSlot>();
    if (!slot.setting) {
        std::string error;
        if (!LoadForRun(world, error)) engine::Log::Error(error + "; the default settings are used");
    }
    return *slot.setting;
}

bool GameSetting::LoadForRun(engine::World& world, std::string& error) {
    SettingSlot& slot = world.Service<SettingSlot>();
    // Assigned in place: a reference taken from Instance() before stays valid.
    if (!slot.setting) slot.setting = std::make_shared<GameSetting>();
    *slot.setting = GameSetting();
    // Defaults are already in force at this point, so a missing resource needs no more work and
    // counts as success, with `error` left as it was.
    const std::optional<std::filesystem::path> file = world.resources().Locate(kResourcePath, Extensions());
    if (!file) return true;
    std::string reason;
    // Read into a separate object, so a failure part-way cannot leave a mixture of defaults and
    // file values in the slot.
    std::shared_ptr<GameSetting> read = LoadFile(*file, kResourcePath, reason);
    if (!read) {
        error = "the settings " + file->string() + " cannot be used: " + reason;
        return false;
    }
    *slot.setting = std::move(*read);
    return true;
}

const std::vector<GameSetting::SceneStyle>& GameSetting::ListSceneStyle() const {
    const NewLevelGroup* group = NewLevelGroup::Current();
    // Without a current group, 0 is passed, which selects lis_SceneStyle.
    return ListSceneStyle(group ? group->Group() : 0);
}

const std::vector<GameSetting::SceneStyle>& GameSetting::ListSceneStyle(int newLevelGroup) const {
    constexpr int kGroupC = 2;
    constexpr int kGroupD = 3;
    // The result refers to a member of this object. A later LoadForRun replaces the list's
    // contents, so references to single styles must not be kept across it.
    return newLevelGroup == kGroupC || newLevelGroup == kGroupD ? lis_SceneStyleTestBoss : lis_SceneStyle;
}

// Members the text leaves out keep this object's present values; they equal the defaults when
// called from LoadFile, which begins with a new object.
bool GameSetting::FromJson(const std::string& text, std::string& error) {
    try {
        // Parse is handed `error` for its reason, as nothing is added here when it fails.
        std::optional<nlohmann::json> parsed = engine::JsonDocument::Parse(text, error);
        if (!parsed) return false;
        const nlohmann::json& j = *parsed;
        if (!j.is_object()) {
            error = "the settings are not a JSON object";
            return false;
        }
        // Read into a copy: a refused asset changes nothing.
        GameSetting next = *this;
        // The top-level path is empty, so errors name these fields without a prefix.
        const Reader r(j, "");
        r.Number("CamareMaxAngle_X", next.CamareMaxAngle_X);
        r.Number("CamareMaxAngle_Y", next.CamareMaxAngle_Y);
        r.Number("Camare_X_Offect", next.Camare_X_Offect);
        r.Number("Camare_Y_Offect", next.Camare_Y_Offect);
        r.Number("CamareSmoothFactor", next.CamareSmoothFactor);
        r.Text("ABTestTimerTest", next.ABTestTimerTest);
        r.Text("ABTestBonusLevel", next.ABTestBonusLevel);
        r.Text("ABTestNewLevel", next.ABTestNewLevel);
        r.Pair("v2_OfflineEarningsTime", next.v2_OfflineEarningsTime);
        r.Number("i_BulletUnlockTime", next.i_BulletUnlockTime);
        r.Number("f_FollowCameraWaitTime", next.f_FollowCameraWaitTime);
        r.Number("f_RanerAllDestroy", next.f_RanerAllDestroy);
        r.Number("f_HitDelayed", next.f_HitDelayed);
        r.Number("f_FollowTimeScale", next.f_FollowTimeScale);
        r.Number("f_BulletFollowTimeScale", next.f_BulletFollowTimeScale);
        r.Number("f_VibrationAmplitude", next.f_VibrationAmplitude);
        r.Number("f_AdsProb", next.f_AdsProb);
        r.Number("f_force", next.f_force);
        // Tested first because the list is cleared below: without this check, an asset that leaves
        // the field out would lose the materials already set. An empty array does clear them.
        if (r.Find("dieMaterial")) {
            // The field holds resource references, not strings, so the paths are read into a plain
            // list and turned into references one by one.
            std::vector<std::string> materials;
            r.Texts("dieMaterial", materials);
            next.dieMaterial.clear();
            for (std::string& path : materials)
                next.dieMaterial.emplace_back(std::move(path));
        }
        r.Number("f_PenetrateUnit", next.f_PenetrateUnit);
        r.Styles("lis_SceneStyle", next.lis_SceneStyle);
        r.Styles("lis_SceneStyleTestBoss", next.lis_SceneStyleTestBoss);
        r.Text("AdQualityKey", next.AdQualityKey);
        *this = std::move(next);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // Raised by the JSON library itself, a type apart from the std::invalid_argument that
        // Wrong throws, hence the two handlers. Both are reached before the final move, so this
        // object is unchanged.
        error = e.what();
        return false;
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return false;
    }
}

std::shared_ptr<GameSetting> GameSetting::LoadFile(const std::filesystem::path& file, const std::string&,
                                                   std::string& error) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return nullptr;
    }
    std::stringstream text;
    // An empty file yields an empty text, which is left to FromJson to judge.
    text << in.rdbuf();
    auto setting = std::make_shared<GameSetting>();
    // The half-built object is dropped on failure, so callers get either complete settings or null
    // with the reason in `error`.
    if (!setting->FromJson(text.str(), error)) return nullptr;
    return setting;
}

}  // namespace game
