/*
 * Turns a tree of game objects into JSON and builds such trees back in a world. Writing recurses
 * through WriteNode, which runs Fields of the transform and the components through a JsonWriter
 * and leaves out values equal to the defaults. Reading takes two passes over one shared
 * ReadContext: Build creates objects and reads plain values, while references are queued;
 * ResolveFixups then binds the queue. EndBuild follows only after that, so it runs on a tree whose
 * references are already settled. PathOf and FindByPath are the two halves of the path format that
 * references use, and must change together.
 */
#include "engine/resources/ObjectSerializer.h"

#include <charconv>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldArchive.h"
#include "engine/resources/JsonFieldReader.h"

namespace engine {

using nlohmann::json;

namespace {

// Floats are written with their shortest exact decimal form, so files read "0.1" rather than
// "0.10000000149011612" and still read back to the same float.
double FloatForJson(float f) {
    // JSON has no NaN or infinity. The library would print null, which JsonFieldReader refuses as
    // a number, so 0 is stored instead.
    if (!std::isfinite(f)) return 0.0;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    // Falling back to plain widening keeps the same value, only with more digits in the text.
    if (ec != std::errc()) return f;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

// A reference may point at an object or at a component on it. Paths name objects only, so both are
// reduced to the owning object here; any other kind gives null.
GameObject* ObjectOf(Object* o) {
    if (!o) return nullptr;
    if (o->objectKind() == ObjectKind::GameObject) return static_cast<GameObject*>(o);
    if (o->isComponent()) return static_cast<Component*>(o)->gameObject();
    return nullptr;
}

// --- writer -------------------------------------------------------------------------------------

class JsonWriter final : public FieldArchive {
public:
    // The stack starts at the document's own root object, so fields written outside any
    // BeginObject or BeginArray become its members.
    JsonWriter(const GameObject* root, bool allowExternal) : m_root(root), m_allowExternal(allowExternal) {
        m_stack.push_back(&m_out);
    }
    bool IsReading() const override { return false; }
    // Moves the result out, so call it once, after the last field has been written.
    json Take() { return std::move(m_out); }

protected:
    // A named value becomes a member of the innermost open container, a nameless one the next
    // element of an array. Writing the same name twice keeps the later value.
    void Put(const char* name, json value) {
        json& top = *m_stack.back();
        if (name)
            top[name] = std::move(value);
        else
            top.push_back(std::move(value));
    }
    void Value(const char* n, bool& v) override { Put(n, v); }
    void Value(const char* n, int& v) override { Put(n, v); }
    void Value(const char* n, std::int64_t& v) override { Put(n, v); }
    void Value(const char* n, float& v) override { Put(n, FloatForJson(v)); }
    void Value(const char* n, double& v) override { Put(n, std::isfinite(v) ? v : 0.0); }
    void Value(const char* n, std::string& v) override { Put(n, v); }
    void Value(const char* n, glm::vec2& v) override {
        Put(n, json::array({FloatForJson(v.x), FloatForJson(v.y)}));
    }
    void Value(const char* n, glm::vec3& v) override {
        Put(n, json::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z)}));
    }
    void Value(const char* n, glm::vec4& v) override {
        Put(n, json::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z), FloatForJson(v.w)}));
    }
    // The order x, y, z, w is spelled out because the reader assigns the elements in that order,
    // while glm's own constructor takes w first.
    void Value(const char* n, glm::quat& v) override {
        Put(n, json::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z), FloatForJson(v.w)}));
    }
    // Writes one of four forms: null for no target, a plain path inside the tree, a path with an
    // index, or an external id. For example the first matching component on Panel/Icon is written
    // as "Panel/Icon", and the second as an object with that path and index 1.
    void Reference(const char* n, RefSlot& slot) override {
        GameObject* go = slot.target ? ObjectOf(slot.target) : nullptr;
        if (!go) {
            Put(n, nullptr);
            return;
        }
        const std::string path = m_root ? ObjectSerializer::PathOf(*m_root, *go) : std::string();
        // PathOf gives "." for the root itself, so an empty path can stand for a target outside
        // the tree. Without a root, as when defaults are written, the path is empty too.
        if (path.empty()) {
            // An instance id means something only while the target lives in the running world, so
            // it is written only when the caller allows it.
            if (m_allowExternal)
                Put(n, json{{"external", slot.target->InstanceId()}});
            else
                Put(n, nullptr);
            return;
        }
        const int index = slot.indexOf ? slot.indexOf(slot.target) : 0;
        if (index == 0)
            Put(n, path);
        else
            Put(n, json{{"path", path}, {"index", index}});
    }
    bool BeginObject(const char* n) override {
        Put(n, json::object());
        json& top = *m_stack.back();
        // The address must be taken after Put has stored the value, since the stack needs the
        // element inside the tree and not the temporary.
        m_stack.push_back(n ? &top[n] : &top.back());
        return true;
    }
    void EndObject() override { m_stack.pop_back(); }
    // The size is left untouched: when writing, the caller's own element count stands, whereas the
    // reader sets it from the data.
    bool BeginArray(const char* n, std::size_t&) override {
        Put(n, json::array());
        json& top = *m_stack.back();
        m_stack.push_back(n ? &top[n] : &top.back());
        return true;
    }
    void EndArray() override { m_stack.pop_back(); }

private:
    const GameObject* m_root;
    bool m_allowExternal;
    json m_out = json::object();
    // Pointers into m_out, innermost container last. They stay valid because Put changes only the
    // last one, so no parent grows or moves its elements while a child is open. Each Begin call
    // needs its matching End.
    std::vector<json*> m_stack;
};

// Takes a non-const component because Fields serves both directions; the writer itself only reads
// the values it is handed.
json WriteFields(Component& c, const GameObject* root, bool allowExternal) {
    JsonWriter w(root, allowExternal);
    c.Fields(w);
    return w.Take();
}

// --- reader -------------------------------------------------------------------------------------

using Fixup = JsonFieldReader::PendingReference;

// State of one Instantiate or InstantiateScene call. The source prefixes messages, and fixups
// collects references from all the roots built in that call.
struct ReadContext {
    std::string source;
    std::vector<Fixup> fixups;
    GameObject* currentRoot = nullptr;
};

// The sink keeps a reference to ctx, so ctx must outlive every reader that holds it. The root is
// stamped on each reference when it is read, because several roots of a scene share one queue and
// relative paths start at their own root.
JsonFieldReader::ReferenceSink SinkInto(ReadContext& ctx) {
    return [&ctx](Fixup f) {
        f.root = ctx.currentRoot;
        ctx.fixups.push_back(std::move(f));
    };
}

// --- tree building ------------------------------------------------------------------------------

// Deeper trees are refused: building, copying and walking a tree recurse once per level.
constexpr int kMaxObjectDepth = 256;

// Builds one node and, recursively, its children: object first, then transform, components and
// children. A malformed part is logged and skipped while the rest is still built; only a node that
// is not an object gives null. The result is unfinished until the caller has run ResolveFixups and
// EndBuild.
GameObject* Build(World& world, const json& node, Transform* parent, Scene* scene, ReadContext& ctx,
                  const std::string& where, int depth = 0) {
    if (!node.is_object()) {
        Log::Error(ctx.source + ": " + where + ": an object node must be a JSON object");
        return nullptr;
    }
    std::string name = "GameObject";
    if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
    const std::string here = where.empty() ? name : where + "/" + name;

    GameObject* go = world.CreateForBuild(name, scene, parent);
    // Set before the fields below are read, because the sink copies currentRoot at the moment a
    // reference arrives.
    if (where.empty()) ctx.currentRoot = go;
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) go->SetActive(it->get<bool>());
    if (auto it = node.find("layer"); it != node.end()) {
        const std::optional<int> layer = JsonFieldReader::NumberOf<int>(*it);
        // NumberOf cuts fractions toward zero and takes true as 1, so 31.9 gives layer 31, while a
        // boolean has to be refused separately.
        if (layer && *layer >= 0 && *layer <= 31 && !it->is_boolean())
            go->SetLayer(*layer);
        else
            Log::Warning(ctx.source + ": " + here + ": 'layer' should be a number from 0 to 31; ignored");
    }
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->SetTag(it->get<std::string>());

    if (auto it = node.find("transform"); it != node.end()) {
        if (it->is_object()) {
            JsonFieldReader r(*it, ctx.source + ": " + here + " (transform)", SinkInto(ctx));
            go->transform()->Fields(r);
            // Applied after Fields, so these angles win over a rotation the fields may have set.
            // One bad element drops all three.
            if (auto e = it->find("euler"); e != it->end()) {
                std::optional<float> x, y, z;
                if (e->is_array() && e->size() == 3) {
                    x = JsonFieldReader::NumberOf<float>((*e)[0]);
                    y = JsonFieldReader::NumberOf<float>((*e)[1]);
                    z = JsonFieldReader::NumberOf<float>((*e)[2]);
                }
                if (x && y && z)
                    go->transform()->SetLocalEulerAngles(glm::vec3(*x, *y, *z));
                else
                    Log::Warning(ctx.source + ": " + here + ": 'euler' should be 3 numbers in range; ignored");
            }
        } else {
            Log::Warning(ctx.source + ": " + here + ": 'transform' should be an object; ignored");
        }
    }

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            Log::Warning(ctx.source + ": " + here + ": 'components' should be an array; ignored");
        } else {
            for (const json& cj : *it) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    Log::Warning(ctx.source + ": " + here + ": a component without a \"type\" was skipped");
                    continue;
                }
                const std::string type = cj["type"].get<std::string>();
                // Checked first so that an unknown type gets its own message; the components after
                // it are still read.
                if (!ComponentRegistry::Instance().Has(type)) {
                    Log::Error(ctx.source + ": " + here + ": unknown component type '" + type + "' skipped");
                    continue;
                }
                Component* c = go->AddComponentByName(type);
                if (!c) continue;
                if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean())
                    c->SetEnabled(en->get<bool>());
                if (auto f = cj.find("fields"); f != cj.end()) {
                    JsonFieldReader r(*f, ctx.source + ": " + here + " (" + type + ")", SinkInto(ctx));
                    c->Fields(r);
                }
            }
        }
    }

    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            // The root has depth 0, so an object at depth 255 is the last of 256 levels: it is
            // built itself, but its children are not.
            Log::Warning(ctx.source + ": " + here + ": 'children' should be an array; ignored");
        } else if (depth + 1 >= kMaxObjectDepth && !it->empty()) {
            Log::Error(ctx.source + ": " + here + ": objects nested deeper than " +
                       std::to_string(kMaxObjectDepth) + " levels; the deeper ones are not built");
        } else {
            for (const json& child : *it)
                Build(world, child, go->transform(), scene, ctx, here, depth + 1);
        }
    }
    return go;
}

// Searches the whole world for a game object or component with this id, or gives null when none
// has it. Each external reference costs one such walk. The explicit stack avoids recursion.
Object* FindExternal(World& world, std::uint64_t id) {
    Object* found = nullptr;
    world.ForEachRoot([&](GameObject& root) {
        // The walk over the roots is not stopped from here, so the remaining ones return at once.
        if (found) return;
        std::vector<GameObject*> stack{&root};
        while (!stack.empty() && !found) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (go->InstanceId() == id) found = go;
            for (const auto& c : go->components())
                if (c->InstanceId() == id) found = c.get();
            for (Transform* t : go->transform()->children())
                stack.push_back(t->gameObject());
        }
    });
    return found;
}

// Runs once every object of the call exists, so a reference may point forward in the data or to a
// root built later.
void ResolveFixups(World& world, ReadContext& ctx, const std::vector<GameObject*>& roots) {
    for (Fixup& f : ctx.fixups) {
        Object* target = nullptr;
        if (f.external) {
            // Written by a live copy of this same field, so the target has the field's type.
            target = FindExternal(world, f.id);
        } else {
            GameObject* go = nullptr;
            if (!f.path.empty() && f.path[0] == '/') {
                // Scene-wide path: "/Root/Child" among the roots built together.
                std::string_view rest = std::string_view(f.path).substr(1);
                // "/Hud/Panel/Icon" splits into the root name "Hud" and the rest "Panel/Icon".
                // "/Hud" has no second slash, so the root itself is the target. Among roots of the
                // same name the first one wins.
                const auto slash = rest.find('/');
                const std::string_view first = rest.substr(0, slash);
                for (GameObject* r : roots)
                    if (r->name() == first) {
                        go = slash == std::string_view::npos
                                 ? r
                                 : ObjectSerializer::FindByPath(*r, rest.substr(slash + 1));
                        break;
                    }
            } else if (f.root) {
                go = ObjectSerializer::FindByPath(*f.root, f.path);
            }
            // The slot knows its field's type and picks the component by index, the counterpart of
            // indexOf in the writer.
            if (go) target = f.slot.resolve(*go, f.index);
        }
        if (!target) Log::Warning(f.where + ": reference '" + f.path + "' not found; left empty");
        // Assigned even when null, so an unresolved reference clears whatever the field held
        // before.
        f.slot.assign(target);
    }
    ctx.fixups.clear();
}

}  // namespace

// Climbs from the target to the root, then joins the names in reverse. Reaching an object without
// a parent first means the target lies outside the tree, and the result is empty.
std::string ObjectSerializer::PathOf(const GameObject& root, const GameObject& target) {
    if (&root == &target) return ".";
    std::vector<std::string> steps;
    for (const GameObject* go = &target; go != &root;) {
        Transform* parent = go->transform()->parent();
        if (!parent) return {};
        // Counts earlier siblings of the same name. Of two children called Icon, the first is
        // written "Icon" and the second "Icon#1", so reordering such siblings changes what a
        // stored path means.
        int occurrence = 0;
        for (Transform* sib : parent->children()) {
            if (sib == go->transform()) break;
            if (sib->gameObject()->name() == go->name()) ++occurrence;
        }
        steps.push_back(occurrence == 0 ? go->name() : go->name() + "#" + std::to_string(occurrence));
        go = parent->gameObject();
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    return path;
}

// Follows the path one child name at a time and gives null as soon as a step matches nothing. "."
// and the empty path mean the root.
GameObject* ObjectSerializer::FindByPath(GameObject& root, std::string_view path) {
    if (path == "." || path.empty()) return &root;
    GameObject* go = &root;
    while (!path.empty()) {
        const auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        GameObject* next = nullptr;
        for (Transform* c : go->transform()->children())
            if (c->gameObject()->name() == step) {
                next = c->gameObject();
                break;
            }
        // The "#n" form is tried only after the exact name failed, so a child whose name itself
        // contains "#" is found as it stands.
        if (!next) {
            const auto hash = step.rfind('#');
            if (hash == std::string_view::npos) return nullptr;
            int occurrence = 0;
            const std::string_view digits = step.substr(hash + 1);
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), occurrence);
            // The whole rest must be a number: "Icon#" and "Icon#2x" are refused.
            if (ec != std::errc() || p != digits.data() + digits.size()) return nullptr;
            const std::string_view base = step.substr(0, hash);
            int seen = 0;
            // The counter moves only on a name match. For "Icon#1" the first Icon is compared as 0
            // and passed over, the second as 1 and taken.
            for (Transform* c : go->transform()->children())
                if (c->gameObject()->name() == base && seen++ == occurrence) {
                    next = c->gameObject();
                    break;
                }
        }
        if (!next) return nullptr;
        go = next;
    }
    return go;
}

namespace {

// Writes a node in the shape Build reads. What equals a default is left out, which works because
// the reader leaves members it does not find at their values.
json WriteNode(const GameObject& go, const GameObject& root, bool allowExternal) {
    json node = json::object();
    node["name"] = go.name();
    if (!go.activeSelf()) node["active"] = false;
    if (go.layer() != 0) node["layer"] = go.layer();
    if (!go.tag().empty()) node["tag"] = go.tag();

    json t = WriteFields(*go.transform(), &root, allowExternal);
    // One untouched Transform, made on first use, gives the values to compare against.
    static Transform defaults;
    json td = WriteFields(defaults, nullptr, false);
    // Walks the defaults while erasing from the other document, so the iterator stays valid.
    // Top-level members are compared whole: a vector that differs in one element is written
    // completely.
    for (auto it = td.begin(); it != td.end(); ++it)
        if (t.contains(it.key()) && t[it.key()] == it.value()) t.erase(it.key());
    if (!t.empty()) node["transform"] = std::move(t);

    json comps = json::array();
    for (const auto& c : go.components()) {
        // The transform has its own entry above, so it must not appear again as a component.
        if (c.get() == go.transform()) continue;
        const std::string& type = c->TypeName();
        // Build finds components by registered name, so one without a name could not be created
        // again.
        if (type.empty()) {
            Log::Warning("object '" + go.name() + "': a component of an unregistered type cannot be written");
            continue;
        }
        json cj = json::object();
        cj["type"] = type;
        if (!c->enabled()) cj["enabled"] = false;
        json fields = WriteFields(*c, &root, allowExternal);
        // Without a default instance there is nothing to compare with, and every field stays.
        if (const Component* d = ComponentRegistry::Instance().DefaultInstance(type)) {
            json df = WriteFields(const_cast<Component&>(*d), nullptr, false);
            for (auto it = df.begin(); it != df.end(); ++it)
                if (fields.contains(it.key()) && fields[it.key()] == it.value()) fields.erase(it.key());
        }
        if (!fields.empty()) cj["fields"] = std::move(fields);
        // Added even when all its fields were defaults, since the component's presence is itself
        // data.
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) node["components"] = std::move(comps);

    json children = json::array();
    // Children keep their order, which the "#n" steps of reference paths depend on.
    for (Transform* child : go.transform()->children())
        children.push_back(WriteNode(*child->gameObject(), root, allowExternal));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

// The written object is also the root for paths, so references within its tree are stored relative
// to it.
json ObjectSerializer::Write(const GameObject& root, const WriteOptions& options) {
    return WriteNode(root, root, options.allowExternalReferences);
}

// Gives null only when no root could be built; lesser problems are logged and the tree is still
// returned. The three steps must keep this order, or EndBuild would meet unbound references.
GameObject* ObjectSerializer::Instantiate(World& world, const json& node, Transform* parent, Scene* scene,
                                          std::string_view source) {
    ReadContext ctx;
    ctx.source = std::string(source);
    GameObject* root = Build(world, node, parent, scene, ctx, "");
    if (!root) return nullptr;
    ResolveFixups(world, ctx, {root});
    world.EndBuild(*root);
    return root;
}

// Returns false when the document has the wrong shape, or when any root node failed; in the latter
// case the other roots remain in the world. An empty list of objects succeeds.
bool ObjectSerializer::InstantiateScene(World& world, const json& document, Scene& scene,
                                        std::string_view source) {
    ReadContext ctx;
    ctx.source = std::string(source);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        Log::Error(ctx.source + ": a scene must be a JSON object with an \"objects\" array");
        return false;
    }
    std::vector<GameObject*> roots;
    bool ok = true;
    for (const json& node : document["objects"]) {
        GameObject* go = Build(world, node, nullptr, &scene, ctx, "");
        if (go)
            roots.push_back(go);
        else
            ok = false;
    }
    // Waits for all roots, since "/Root/Child" paths cross from one to another. EndBuild has its
    // own loop below for the same reason: no root is finished before the references of all are
    // bound.
    ResolveFixups(world, ctx, roots);
    for (GameObject* go : roots)
        world.EndBuild(*go);
    return ok;
}

}  // namespace engine
