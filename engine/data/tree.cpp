/*
 * Turns the parsed YAML of a scene or template into a flat list of nodes, and that list into live
 * objects. Reading takes two passes: the first adds nodes, copies in the trees of template
 * instances and keeps references as text; the second, once the objects all have positions,
 * replaces that text with node and component indexes. A problem goes to the error sink and reading
 * goes on with the rest. Building creates objects and components in list order and sets fields
 * afterwards, when the targets of references exist.
 */
#include "tree.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/core/component.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/data/yaml_read.hpp"

namespace wb::data {

namespace {

using Kind = DataValue::Kind;

// Moves every object position in a copied value by `offset`.
void shift(DataValue& v, int offset) {
  // Only resolved references move: an empty one keeps node -1. With an offset of 10, node 2
  // becomes 12, while the component index stays, as it counts within its node.
  if (v.kind == Kind::object || v.kind == Kind::component) {
    v.node += offset;
  }
  for (DataValue& item : v.items) {
    shift(item, offset);
  }
  // The template's own second pass kept only events it could resolve, so each has a real node to
  // move.
  for (EventDef& e : v.events) {
    e.node += offset;
  }
}

// One parser serves one file. Nodes are handed between methods by index, not by reference, because
// adding a node may reallocate the vector.
class TreeParser {
 public:
  TreeParser(const TypeRegistry& types, AssetSource& assets, ErrorSink& errors, bool in_template)
      : types_(types), assets_(assets), errors_(errors), in_template_(in_template) {}

  Tree tree;

  void parse_object(const YamlNode& node, int parent) {
    if (node.is_map()) {
      // A template key at any place among the entries makes the mapping an instance. This has to
      // be settled first, since an instance takes other keys: overrides, but no components or
      // children.
      for (const auto [entry_key, entry_value] : node.entries()) {
        if (entry_key.is_scalar() && entry_key.text() == "template") {
          parse_instance(node, parent);
          return;
        }
      }
    }
    MapReader m(
        node, errors_,
        {"name", "tag", "active", "position", "rotation", "scale", "components", "children"},
        "an object");
    if (!m.valid()) {
      return;
    }
    std::string name;
    if (const YamlNode* n = m.get("name")) {
      if (auto s = read_name(*n)) {
        name = *s;
      }
    } else {
      // The object is still added, with an empty name, so that mistakes in its components and
      // children are reported in the same run.
      errors_.error(node.mark(), "expected an object with a name, found none");
    }
    // Added before its children are read, so a parent has a smaller index than its children;
    // build_tree and path_of rely on that.
    int index = add_node(node, parent);
    if (index < 0) {
      return;
    }
    tree.nodes[index].name = std::move(name);
    read_common(m, index);
    if (const YamlNode* comps = m.get("components")) {
      if (comps->is_list()) {
        for (const YamlNode c : comps->items()) {
          parse_component(c, index);
        }
      } else if (!comps->is_null()) {
        expected(errors_, *comps, "a list of components");
      }
    }
    if (const YamlNode* children = m.get("children")) {
      if (children->is_list()) {
        for (const YamlNode c : children->items()) {
          parse_object(c, index);
        }
      } else if (!children->is_null()) {
        expected(errors_, *children, "a list of child objects");
      }
    }
  }

  // Second pass: every reference written in this file, now that all objects exist.
  void resolve() {
    // Switches child_named to its index, whose keys are views into the node names. From here on no
    // node may be added or renamed.
    resolving_ = true;
    for (std::size_t n = 0; n < tree.nodes.size(); ++n) {
      for (ComponentDef& c : tree.nodes[n].components) {
        for (FieldDef& f : c.fields) {
          // Values copied from a template were resolved when it was read and pass through
          // unchanged.
          resolve_value(f.value);
        }
      }
    }
  }

 private:
  const TypeRegistry& types_;
  AssetSource& assets_;
  ErrorSink& errors_;
  // Chooses the path syntax that resolve_path accepts.
  bool in_template_;
  bool too_many_ = false;
  bool resolving_ = false;
  // parent (-1: the roots) → child name → (first child of that name, how many)
  std::unordered_map<int, std::unordered_map<std::string_view, std::pair<int, int>>> child_index_;

  // Asks for room before anything is added. The first breach is reported and sets too_many_, after
  // which further calls fail silently, so an oversized file gives one such error instead of one
  // for each remaining object and value.
  bool grow(std::size_t objects, std::size_t weight, const YamlNode& at) {
    if (too_many_) {
      return false;
    }
    // With 19999 objects held, one more fits, as 20000 is not above the limit, but an instance of
    // two is refused whole.
    if (tree.nodes.size() + objects > kMaxObjects) {
      errors_.error(at.mark(), "expected at most " + std::to_string(kMaxObjects) +
                                   " objects in one file with templates expanded, found more");
      too_many_ = true;
      return false;
    }
    if (tree.weight + weight > kMaxTreeWeight) {
      errors_.error(at.mark(), "expected at most " + std::to_string(kMaxTreeWeight) +
                                   " objects and values with templates expanded, found more");
      too_many_ = true;
      return false;
    }
    tree.weight += weight;
    return true;
  }

  int add_node(const YamlNode& at, int parent) {
    // An object costs one towards both limits.
    if (!grow(1, 1, at)) {
      return -1;
    }
    int index = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    tree.nodes.back().parent = parent;
    // The link is kept both ways: building and path_of follow parent, while path lookup goes down
    // through children or roots.
    if (parent >= 0) {
      tree.nodes[parent].children.push_back(index);
    } else {
      tree.roots.push_back(index);
    }
    return index;
  }

  std::optional<std::string> read_name(const YamlNode& n) {
    std::optional<std::string> s = read_string(n, errors_);
    // Paths are split at '/' and an empty step is refused, so no path could reach an object with
    // such a name.
    if (s && (s->empty() || s->find('/') != std::string::npos)) {
      expected(errors_, n, "a name that is not empty and has no '/'");
      return std::nullopt;
    }
    return s;
  }

  // tag, active, position, rotation, scale
  void read_common(const MapReader& m, int index) {
    // In each of these blocks an absent or unreadable key leaves the node as it is: at the default
    // for a new object, at the template's value for an instance.
    if (const YamlNode* n = m.get("tag")) {
      if (auto s = read_string(*n, errors_)) {
        tree.nodes[index].tag = *s;
      }
    }
    if (const YamlNode* n = m.get("active")) {
      if (auto b = read_boolean(*n, errors_)) {
        tree.nodes[index].active = *b;
      }
    }
    if (const YamlNode* n = m.get("position")) {
      if (auto v = read_vector(*n, errors_)) {
        tree.nodes[index].position = *v;
      }
    }
    if (const YamlNode* n = m.get("rotation")) {
      if (auto v = read_vector(*n, errors_)) {
        tree.nodes[index].rotation = euler_degrees(*v);
      }
    }
    if (const YamlNode* n = m.get("scale")) {
      if (auto v = read_vector(*n, errors_)) {
        tree.nodes[index].scale = *v;
      }
    }
  }

  const TypeInfo* read_type(const YamlNode& n) {
    std::optional<std::string> name = read_string(n, errors_);
    if (!name) {
      return nullptr;
    }
    const TypeInfo* type = types_.find(*name);
    if (!type) {
      errors_.error(n.mark(), "expected a component type, found unknown type " + describe_found(n));
      return nullptr;
    }
    // A type can be registered and still not be makeable. It is refused here, where its place in
    // the file is known, because build_tree has no way to report it.
    if (!type->can_make()) {
      errors_.error(n.mark(),
                    "expected a type that can be added to an object, found " + describe_found(n));
      return nullptr;
    }
    return type;
  }

  void parse_component(const YamlNode& node, int index) {
    MapReader m(node, errors_, {"type", "enabled", "fields"}, "a component");
    if (!m.valid()) {
      return;
    }
    const YamlNode* type_node = m.get("type");
    if (!type_node) {
      errors_.error(node.mark(), "expected a component with a type, found none");
      return;
    }
    ComponentDef def;
    def.type = read_type(*type_node);
    // Without a type the fields cannot be looked up, so the component is dropped and its fields
    // are not read.
    if (!def.type) {
      return;
    }
    if (const YamlNode* n = m.get("enabled")) {
      if (auto b = read_boolean(*n, errors_)) {
        def.enabled = *b;
      }
    }
    if (const YamlNode* fields = m.get("fields")) {
      read_fields(*fields, def);
    }
    // The position in this vector is the component index that references hold; build_tree creates
    // components in the same order.
    tree.nodes[index].components.push_back(std::move(def));
  }

  // {field: value, ...} into a component, replacing values already there.
  void read_fields(const YamlNode& fields, ComponentDef& def) {
    if (fields.is_null()) {
      return;
    }
    if (!fields.is_map()) {
      expected(errors_, fields, "a mapping of field names to values");
      return;
    }
    // Holds the keys of this mapping only. A field written twice here is an error, while one that
    // def already has from a template is simply replaced.
    std::vector<std::string> seen;
    for (const auto [entry_key, entry_value] : fields.entries()) {
      if (!entry_key.is_scalar()) {
        expected(errors_, entry_key, "a field name");
        continue;
      }
      const std::string key(entry_key.text());
      const FieldInfo* field = def.type->find_field(key);
      if (!field) {
        errors_.error(entry_key.mark(), "expected a field of " + def.type->name() + ", found " +
                                            describe_found(entry_key));
        continue;
      }
      if (field->read_only) {
        errors_.error(entry_key.mark(), "expected a field of " + def.type->name() +
                                            " that a scene sets, found the read-only '" + key +
                                            "'");
        continue;
      }
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
        errors_.error(entry_key.mark(), "expected each field once, found '" + key + "' again");
        continue;
      }
      // Noted before the value is read, so a repeated field is reported even when its first value
      // was bad.
      seen.push_back(key);
      DataValue value;
      // An unreadable value leaves def alone, so a bad override keeps the template's value.
      if (!read_yaml_value(entry_value, field->type, value)) {
        continue;
      }
      bool replaced = false;
      for (FieldDef& f : def.fields) {
        if (f.field == field) {
          f.value = value;
          replaced = true;
        }
      }
      if (!replaced) {
        def.fields.push_back({field, std::move(value)});
      }
    }
  }

  // A scalar that was read (a read that failed has reported why) becomes the value.
  template <typename T, typename Member>
  static bool take(std::optional<T> read, Kind kind, Member DataValue::*member, DataValue& out) {
    // kind and member must match what to_value reads for that kind, such as text for a string.
    if (!read) {
      return false;
    }
    out.kind = kind;
    out.*member = std::move(*read);
    return true;
  }

  // Reads a value by the field's declared type, whatever the YAML looks like. On false the caller
  // drops the value; out may then be partly filled.
  bool read_yaml_value(const YamlNode& node, const ValueType& type, DataValue& out) {
    // Each value costs one, list items included: a list of three integers adds 4 to the weight.
    if (!grow(0, 1, node)) {
      return false;
    }
    out.at = node.mark();
    switch (type.kind) {
      case ValueKind::integer:
        return take(read_integer(node, errors_), Kind::integer, &DataValue::integer, out);
      case ValueKind::real:
        return take(read_real(node, errors_), Kind::real, &DataValue::real, out);
      case ValueKind::boolean:
        return take(read_boolean(node, errors_), Kind::boolean, &DataValue::boolean, out);
      case ValueKind::string:
        return take(read_string(node, errors_), Kind::string, &DataValue::text, out);
      // An enumeration is kept as the position of its name: with the names {left, right}, "right"
      // becomes the integer 1.
      case ValueKind::enumeration: {
        if (node.is_scalar()) {
          for (std::size_t i = 0; i < type.enum_names.size(); ++i) {
            if (type.enum_names[i] == node.text()) {
              out.kind = Kind::integer;
              out.integer = static_cast<std::int64_t>(i);
              return true;
            }
          }
        }
        expected(errors_, node, type.describe());
        return false;
      }
      case ValueKind::vector:
        return take(read_vector(node, errors_), Kind::vector, &DataValue::vector, out);
      case ValueKind::object:
      case ValueKind::component:
        if (node.is_null()) {
          out.kind = Kind::none;
          return true;
        }
        if (!node.is_scalar()) {
          expected(errors_, node,
                   type.kind == ValueKind::object ? "an object path" : "a component path#Type");
          return false;
        }
        // The path stays text for now, since it may name an object further down the file;
        // resolve_value turns it into indexes.
        out.kind =
            type.kind == ValueKind::object ? Kind::unresolved_object : Kind::unresolved_component;
        out.text = node.text();
        // When this is null, the field does not fix a component type, and the path must then name
        // one after '#'.
        out.wanted = type.component_type;
        return true;
      case ValueKind::asset: {
        if (node.is_null()) {
          out.kind = Kind::none;
          return true;
        }
        if (!node.is_scalar()) {
          expected(errors_, node, "an asset path such as folder/name");
          return false;
        }
        // Assets do not depend on the objects of this file, so they are loaded in the first pass.
        // load reports its own problems, so a null is passed on without a second error.
        AssetPtr asset = assets_.load(node.text(), type.asset_kind, errors_, node);
        if (!asset) {
          return false;
        }
        out.kind = Kind::asset;
        out.asset = std::move(asset);
        return true;
      }
      case ValueKind::list: {
        out.kind = Kind::list;
        // A key with nothing after it means an empty list, and since a value is then stored, it
        // also replaces a template's list with an empty one.
        if (node.is_null()) {
          return true;
        }
        if (!node.is_list() || !type.element) {
          expected(errors_, node, type.describe());
          return false;
        }
        // Items that could not be read are reported and left out; the rest are still
        // checked, so one bad item does not hide the mistakes of the others.
        for (const YamlNode item : node.items()) {
          DataValue v;
          if (read_yaml_value(item, *type.element, v)) {
            out.items.push_back(std::move(v));
          }
        }
        return true;
      }
      case ValueKind::event_list:
        return parse_events(node, out);
    }
    return false;
  }

  // Only a node that is neither null nor a list fails as a whole; a bad event is left out and the
  // others are kept.
  bool parse_events(const YamlNode& node, DataValue& out) {
    out.kind = Kind::event_list;
    if (node.is_null()) {
      return true;
    }
    if (!node.is_list()) {
      expected(errors_, node, "an event list (a list of {target, op, arg})");
      return false;
    }
    for (const YamlNode item : node.items()) {
      MapReader m(item, errors_, {"target", "op", "arg"}, "an event {target, op, arg}");
      if (!m.valid()) {
        continue;
      }
      EventDef e;
      const YamlNode* target = m.get("target");
      const YamlNode* op = m.get("op");
      if (!target || !op) {
        // With both missing, the message asks for the target.
        errors_.error(item.mark(), std::string("expected an event with ") +
                                       (target ? "an op" : "a target") + ", found none");
        continue;
      }
      // Both are read before either is tested, so that two mistakes in one event are reported
      // together.
      std::optional<std::string> t = read_string(*target, errors_);
      std::optional<std::string> o = read_string(*op, errors_);
      if (!t || !o) {
        continue;
      }
      // operation stays null, which is how resolve_value tells an event written in this file from
      // one copied out of a template.
      e.target = *t;
      e.op_name = *o;
      e.target_at = target->mark();
      e.op_at = op->mark();
      if (const YamlNode* arg = m.get("arg")) {
        std::optional<std::int64_t> i = read_integer(*arg, errors_);
        // An unreadable arg drops the whole event, not just the arg.
        if (!i) {
          continue;
        }
        e.has_arg = true;
        e.arg = static_cast<std::int32_t>(*i);
        e.arg_at = arg->mark();
      }
      out.events.push_back(std::move(e));
    }
    return true;
  }

  // Expands a template by copying its nodes to the end of the list and then changing the copy. The
  // template's tree is shared and const, so one instance's changes do not reach another.
  void parse_instance(const YamlNode& node, int parent) {
    MapReader m(node, errors_,
                {"template", "name", "tag", "active", "position", "rotation", "scale", "overrides"},
                "a template instance");
    const YamlNode* path = m.get("template");
    if (!m.valid() || !path) {
      return;
    }
    if (!path->is_scalar()) {
      expected(errors_, *path, "a template path such as templates/name");
      return;
    }
    auto templ = std::dynamic_pointer_cast<const FileTemplate>(
        assets_.load(path->text(), Template::kAssetKind, errors_, *path));
    if (!templ) {
      return;
    }
    const Tree& t = templ->tree();
    // Room is taken for the instance in one step, so it is copied whole or not at all. The
    // template's weight already includes the instances inside it.
    if (t.nodes.empty() || !grow(t.nodes.size(), t.weight, node)) {
      return;
    }
    const int offset = static_cast<int>(tree.nodes.size());
    for (const NodeDef& source : t.nodes) {
      NodeDef copy = source;
      // The copies keep their order, so adding offset moves an index: with 10 nodes held, source
      // node 2 under parent 0 lands at 12 under 10. The template's root has parent -1 and takes
      // the instance's parent instead.
      copy.parent = source.parent < 0 ? parent : source.parent + offset;
      for (int& c : copy.children) {
        c += offset;
      }
      for (ComponentDef& c : copy.components) {
        for (FieldDef& f : c.fields) {
          shift(f.value, offset);
        }
      }
      tree.nodes.push_back(std::move(copy));
    }
    // Only the root, which is the template's node 0 and so lands at offset, still needs linking
    // from above; the child lists below it were shifted with their nodes.
    if (parent >= 0) {
      tree.nodes[parent].children.push_back(offset);
    } else {
      tree.roots.push_back(offset);
    }
    // Set before the overrides are applied, so that their error messages show the instance's own
    // name in paths.
    if (const YamlNode* n = m.get("name")) {
      if (auto s = read_name(*n)) {
        tree.nodes[offset].name = *s;
      }
    }
    read_common(m, offset);
    if (const YamlNode* overrides = m.get("overrides")) {
      apply_overrides(*overrides, offset);
    }
  }

  // "ChildPath#Type": {field: value} relative to the instance's root.
  void apply_overrides(const YamlNode& overrides, int root) {
    if (overrides.is_null()) {
      return;
    }
    if (!overrides.is_map()) {
      expected(errors_, overrides, "a mapping of \"ChildPath#Type\" to fields");
      return;
    }
    for (const auto [entry_key, entry_value] : overrides.entries()) {
      if (!entry_key.is_scalar() || entry_key.text().find('#') == std::string::npos) {
        expected(errors_, entry_key, "a key \"ChildPath#Type\" (\"#Type\" for the root)");
        continue;
      }
      const std::string key(entry_key.text());
      // The last '#' splits the key: "Arm/Hand#Light" gives the path "Arm/Hand" and the type
      // "Light", while "#Light" gives an empty path and stays at the root. Both parts are views
      // into key, which must outlive them.
      std::size_t hash = key.rfind('#');
      std::string_view child_path = std::string_view(key).substr(0, hash);
      std::string_view type_name = std::string_view(key).substr(hash + 1);
      TextMark at = entry_key.mark();
      int node = root;
      if (!child_path.empty()) {
        node = walk(root, child_path, at, path_of(root));
        if (node < 0) {
          continue;
        }
      }
      int comp = find_component(node, type_name, at);
      if (comp < 0) {
        continue;
      }
      // References in an override are kept as text and resolved later with the rest of this file,
      // so they use this file's path syntax, not the template's.
      read_fields(entry_value, tree.nodes[node].components[comp]);
    }
  }

  std::string path_of(int node) const {
    if (node < 0) {
      return "";
    }
    std::string p;
    // Climbs to the root, putting each name in front: Menu under Canvas gives "/Canvas/Menu". The
    // loop ends because a parent's index is smaller than its child's.
    for (int at = node; at >= 0; at = tree.nodes[at].parent) {
      p = "/" + tree.nodes[at].name + p;
    }
    return p;
  }

  void fail(TextMark at, std::string message) {
    errors_.error(at.line, at.column, std::move(message));
  }

  // The one child of `from` named `name` (a root when `from` is -1); -1 when there is none
  // or more than one (reported).
  int child_named(int from, std::string_view name, TextMark at, std::string_view full) {
    const std::vector<int>& candidates = from < 0 ? tree.roots : tree.nodes[from].children;
    int found = -1;
    int count = 0;
    if (resolving_) {
      // Objects no longer change once references are being resolved: index each parent's
      // children by name on first use, so that a wide scene resolves in linear time.
      auto [it, fresh] = child_index_.try_emplace(from);
      if (fresh) {
        for (int c : candidates) {
          // The first child of a name fixes the position and later ones only raise the count: Lamp
          // at 3, Door at 4 and Lamp at 5 give Lamp the pair (3, 2).
          auto [entry, added] = it->second.try_emplace(tree.nodes[c].name, c, 0);
          ++entry->second.second;
        }
      }
      if (auto e = it->second.find(name); e != it->second.end()) {
        found = e->second.first;
        count = e->second.second;
      }
    } else {
      // Overrides are applied while nodes are still being added, when an index could go stale, so
      // the children are searched directly.
      for (int c : candidates) {
        if (tree.nodes[c].name == name) {
          found = found < 0 ? c : found;
          ++count;
        }
      }
    }
    std::string where = from < 0 ? std::string("the scene's roots") : path_of(from);
    if (count == 0) {
      fail(at, "expected an object at " + std::string(full) + ", found no " +
                   (from < 0 ? "root object '" + std::string(name) + "'"
                             : "child '" + std::string(name) + "' of " + where));
      return -1;
    }
    // Taking the first of several would let a change in sibling order alter what a path means, so
    // this is an error.
    if (count > 1) {
      fail(at, "expected one object named '" + std::string(name) + "' under " + where +
                   " for the path " + std::string(full) + ", found " + std::to_string(count));
      return -1;
    }
    return found;
  }

  // Follows "A/B/C" from `from` (-1: the roots).
  int walk(int from, std::string_view steps, TextMark at, std::string_view full_prefix) {
    // Used in messages only: the prefix "/Root" and the steps "Arm/Hand" give "/Root/Arm/Hand".
    std::string full = std::string(full_prefix) + "/" + std::string(steps);
    int node = from;
    std::size_t start = 0;
    while (true) {
      std::size_t slash = steps.find('/', start);
      std::string_view step = steps.substr(
          start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      // Catches a doubled, leading or trailing '/': in "A/" the step after the slash is empty.
      if (step.empty()) {
        fail(at, "expected an object path with a name between each '/', found '" + full + "'");
        return -1;
      }
      node = child_named(node, step, at, full);
      // Stops after the last step, or at the first that failed, which child_named has reported.
      if (node < 0 || slash == std::string_view::npos) {
        return node;
      }
      start = slash + 1;
    }
  }

  // An object path as written in this file: "/A/B" in a scene, "./A/B" or "." in a template.
  int resolve_path(std::string_view path, TextMark at) {
    if (in_template_) {
      if (path == ".") {
        // A template file holds one object, and a parent is added before its children, so the root
        // is node 0.
        return 0;
      }
      if (path.substr(0, 2) == "./" && path.size() > 2) {
        return walk(0, path.substr(2), at, path_of(0));
      }
      fail(at, "expected a path from the template's root such as ./Child, found '" +
                   std::string(path) + "'");
      return -1;
    }
    // The walk starts among the roots: "/Canvas/Menu" looks for a root named Canvas, then for its
    // child Menu. A lone "/" names nothing and falls through to the error.
    if (path.size() > 1 && path.front() == '/') {
      return walk(-1, path.substr(1), at, "");
    }
    fail(at, "expected an object path such as /Canvas/Menu, found '" + std::string(path) + "'");
    return -1;
  }

  // Gives the component's index on the node, the first one if several share the type, or -1 once
  // the problem is reported.
  int find_component(int node, std::string_view type_name, TextMark at) {
    const std::vector<ComponentDef>& comps = tree.nodes[node].components;
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (comps[i].type->name() == type_name) {
        return static_cast<int>(i);
      }
    }
    // Tells a name that no registered type has from a known type that this object lacks.
    if (!types_.find(type_name)) {
      fail(at, "expected a component type after '#', found unknown type '" +
                   std::string(type_name) + "'");
    } else {
      fail(at, "expected a " + std::string(type_name) + " on " + path_of(node) + ", found none");
    }
    return -1;
  }

  void resolve_value(DataValue& v) {
    if (v.kind == Kind::unresolved_object) {
      int node = resolve_path(v.text, v.at);
      // Cleared first, so a reference that fails is left empty and to_value can still handle it.
      v.kind = Kind::none;
      if (node >= 0) {
        v.kind = Kind::object;
        v.node = node;
      }
    } else if (v.kind == Kind::unresolved_component) {
      v.kind = Kind::none;
      std::string_view written = v.text;
      std::size_t hash = written.rfind('#');
      // Without a '#', hash is npos and the whole text is the path.
      std::string_view path = written.substr(0, hash);
      int node = resolve_path(path, v.at);
      if (node < 0) {
        return;
      }
      int comp = -1;
      if (hash != std::string_view::npos) {
        comp = find_component(node, written.substr(hash + 1), v.at);
        // The named type must be the very one the field wants; TypeInfo addresses are compared and
        // no related type is accepted.
        if (comp >= 0 && v.wanted && tree.nodes[node].components[comp].type != v.wanted) {
          fail(v.at, "expected a reference to " + v.wanted->name() + ", found a reference to " +
                         std::string(written.substr(hash + 1)));
          return;
        }
      } else if (v.wanted) {
        // A field that wants a given type lets the file leave it out: "/Canvas/Menu" then means
        // the component of that type on Menu.
        comp = find_component(node, v.wanted->name(), v.at);
      } else {
        fail(v.at, "expected a component path#Type, found '" + v.text + "'");
      }
      if (comp >= 0) {
        v.kind = Kind::component;
        v.node = node;
        v.component = comp;
      }
    } else if (v.kind == Kind::list) {
      for (DataValue& item : v.items) {
        resolve_value(item);
      }
    } else if (v.kind == Kind::event_list) {
      std::vector<EventDef> kept;
      for (EventDef& e : v.events) {
        // An event from a template already has its operation and shifted indexes. Resolving its
        // text again would look up a template path among this file's objects.
        if (e.operation || resolve_event(e)) {
          kept.push_back(std::move(e));
        }
      }
      v.events = std::move(kept);
    }
  }

  // Finds the object, then the component, then the operation, and writes the results only when all
  // checks have passed. False makes the caller drop the event.
  bool resolve_event(EventDef& e) {
    std::string_view written = e.target;
    std::size_t hash = written.rfind('#');
    int node = resolve_path(written.substr(0, hash), e.target_at);
    if (node < 0) {
      return false;
    }
    const std::vector<ComponentDef>& comps = tree.nodes[node].components;
    int comp = -1;
    if (hash != std::string_view::npos) {
      comp = find_component(node, written.substr(hash + 1), e.target_at);
      if (comp < 0) {
        return false;
      }
    } else {
      // With no #Type, the operation's name picks the component, and exactly one on the object
      // must offer it. Two that do give a count of 2 and an error asking for a #Type.
      int count = 0;
      for (std::size_t i = 0; i < comps.size(); ++i) {
        if (comps[i].type->find_operation(e.op_name)) {
          comp = count == 0 ? static_cast<int>(i) : comp;
          ++count;
        }
      }
      if (count != 1) {
        // Reported where the file needs changing: at the operation when nothing offers it, at the
        // target when a #Type is needed.
        fail(count == 0 ? e.op_at : e.target_at,
             count == 0
                 ? "expected a component with operation '" + e.op_name + "' on " + path_of(node) +
                       ", found none"
                 : "expected one component with operation '" + e.op_name + "' on " + path_of(node) +
                       ", found " + std::to_string(count) + " (name one with #Type)");
        return false;
      }
    }
    const TypeInfo& type = *comps[comp].type;
    // A component chosen by #Type has not been checked for the operation yet, so it is looked up
    // here for both cases.
    const OperationInfo* op = type.find_operation(e.op_name);
    if (!op) {
      fail(e.op_at, "expected an operation of " + type.name() + ", found '" + e.op_name + "'");
      return false;
    }
    // An arg must be there exactly when the operation takes one, so an event that is kept with arg
    // 0 either takes none or had 0 written.
    if (op->takes_int && !e.has_arg) {
      fail(e.op_at, "expected an integer arg for " + type.name() + "." + op->name + ", found none");
      return false;
    }
    if (!op->takes_int && e.has_arg) {
      fail(e.arg_at, "expected no arg for " + type.name() + "." + op->name + ", found " +
                         std::to_string(e.arg));
      return false;
    }
    e.node = node;
    e.component = comp;
    e.operation = op;
    return true;
  }
};

}  // namespace

Tree parse_scene(const YamlNode& root, const TypeRegistry& types, AssetSource& assets,
                 ErrorSink& errors) {
  TreeParser parser(types, assets, errors, false);
  MapReader m(root, errors, {"objects"}, "a scene (a mapping with objects)");
  if (m.valid()) {
    const YamlNode* objects = m.get("objects");
    if (!objects) {
      errors.error(root.mark(), "expected a scene with objects, found none");
    } else if (objects->is_list()) {
      for (const YamlNode o : objects->items()) {
        parser.parse_object(o, -1);
      }
    } else if (!objects->is_null()) {
      expected(errors, *objects, "a list of objects");
    }
  }
  // Must follow the last object, since a path may point forward in the file. It runs after errors
  // too, so that bad references are reported with the rest.
  parser.resolve();
  // The tree is a member of a local, so without the move it would be copied.
  return std::move(parser.tree);
}

Tree parse_template(const YamlNode& root, const TypeRegistry& types, AssetSource& assets,
                    ErrorSink& errors) {
  TreeParser parser(types, assets, errors, true);
  MapReader m(root, errors, {"object"}, "a template (a mapping with object)");
  if (m.valid()) {
    if (const YamlNode* object = m.get("object")) {
      parser.parse_object(*object, -1);
    } else {
      errors.error(root.mark(), "expected a template with an object, found none");
    }
  }
  if (!parser.tree.nodes.empty()) {
    parser.resolve();
  }
  return std::move(parser.tree);
}

namespace {

// Leads from tree positions to what build_tree created. It holds references, so it must not
// outlive those two vectors.
struct Built {
  const std::vector<Object*>& objects;
  const std::vector<std::vector<Component*>>& components;
};

// Needs a resolved tree and complete tables: node and component are used as indexes directly.
Value to_value(const DataValue& d, const Built& built) {
  switch (d.kind) {
    case Kind::integer:
      return Value(d.integer);
    case Kind::real:
      return Value(d.real);
    case Kind::boolean:
      return Value(d.boolean);
    case Kind::string:
      return Value(d.text);
    case Kind::vector:
      return Value(d.vector);
    case Kind::object:
      return Value(ObjectRef(built.objects[d.node]));
    case Kind::component:
      return Value(
          AnyComponentRef{ObjectRef(built.objects[d.node]), built.components[d.node][d.component]});
    case Kind::asset:
      return Value(d.asset);
    case Kind::list: {
      ValueList list;
      list.reserve(d.items.size());
      for (const DataValue& item : d.items) {
        list.push_back(to_value(item, built));
      }
      return Value(std::move(list));
    }
    case Kind::event_list: {
      // A new list is made for each build, because its entries point at the components of that
      // build; two instances of one template cannot share it.
      auto events = std::make_shared<EventList>();
      for (const EventDef& e : d.events) {
        if (e.operation) {
          events->entries.push_back(
              {ComponentRef<Component>(built.components[e.node][e.component]), e.operation, e.arg});
        }
      }
      return Value(std::shared_ptr<const EventList>(std::move(events)));
    }
    // An empty reference, or one that was never resolved, gives an empty Value.
    case Kind::none:
    case Kind::unresolved_object:
    case Kind::unresolved_component:
      break;
  }
  return Value();
}

}  // namespace

std::vector<Object*> build_tree(const Tree& tree, World& world) {
  std::vector<Object*> objects(tree.nodes.size(), nullptr);
  std::vector<std::vector<Component*>> components(tree.nodes.size());
  // Parents come before children in the list, so objects[n.parent] is already filled when a child
  // is created.
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const NodeDef& n = tree.nodes[i];
    Object& o = world.create_object(n.name, n.parent >= 0 ? objects[n.parent] : nullptr);
    objects[i] = &o;
    if (!n.tag.empty()) {
      o.set_tag(n.tag);
    }
    o.transform().set_local_position(n.position);
    o.transform().set_local_rotation(n.rotation);
    o.transform().set_local_scale(n.scale);
    for (const ComponentDef& c : n.components) {
      Component& added = o.add(*c.type);
      if (!c.enabled) {
        added.set_enabled(false);
      }
      components[i].push_back(&added);
    }
  }
  Built built{objects, components};
  // A second loop, since a field may refer to an object or component that comes later in the tree
  // than its own.
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const NodeDef& n = tree.nodes[i];
    for (std::size_t c = 0; c < n.components.size(); ++c) {
      for (const FieldDef& f : n.components[c].fields) {
        f.field->set(*components[i][c], to_value(f.value, built));
      }
    }
  }
  // Objects are switched off only after the fields of the whole tree are set.
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    if (!tree.nodes[i].active) {
      objects[i]->set_active(false);
    }
  }
  return objects;
}

Object* FileTemplate::build(World& world) const {
  // An empty tree, left by a template file with no readable object, has no root to return, and
  // front() on an empty vector is undefined.
  if (tree_->nodes.empty()) {
    return nullptr;
  }
  return build_tree(*tree_, world).front();
}

}  // namespace wb::data
