/*
 * Reads and writes parts of a running world through chains of names and list positions, and turns
 * values to text and script words to values. follow walks the steps from a component and keeps one
 * MemberPlace (an object, a component, or a value with its type and perhaps a writer), which each
 * step replaces. A change gets back into the world through that writer; a value without one is
 * read-only. resolve_target finds the object a script names, and parse_script_value uses it to
 * build references.
 */
#include "app/members.hpp"

#include <memory>

#include "engine/anim/clip_animation.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/layout.hpp"

namespace app {
namespace {

wb::ValueType kind_of(wb::ValueKind kind) {
  wb::ValueType t;
  t.kind = kind;
  return t;
}

MemberPlace value_place(wb::Value value, wb::ValueType type,
                        std::function<bool(const wb::Value&)> write) {
  MemberPlace p;
  p.kind = MemberPlace::Kind::value;
  p.value = std::move(value);
  p.type = std::move(type);
  p.write = std::move(write);
  return p;
}

// The members every object has. False when `name` is none of them.
bool object_member(wb::Object& object, const std::string& name, MemberPlace& out) {
  // The writers below capture this reference, not the object, so one called after the object is
  // gone finds null and returns false. Each also returns false for a value of another type. The
  // test is on the pointer that as returns, not on what it points to, so writing false or a zero
  // vector still counts as a success.
  wb::ObjectRef ref = object.ref();
  // The read comes from active_in_hierarchy but the write goes to set_active, as it does for
  // active_self, so a value written here need not be the one read back.
  if (name == "active") {
    out = value_place(wb::Value(object.active_in_hierarchy()), kind_of(wb::ValueKind::boolean),
                      [ref](const wb::Value& v) {
                        if (wb::Object* o = ref.get(); o && v.as<bool>()) {
                          o->set_active(*v.as<bool>());
                          return true;
                        }
                        return false;
                      });
    return true;
  }
  if (name == "active_self") {
    out = value_place(wb::Value(object.active_self()), kind_of(wb::ValueKind::boolean),
                      [ref](const wb::Value& v) {
                        if (wb::Object* o = ref.get(); o && v.as<bool>()) {
                          o->set_active(*v.as<bool>());
                          return true;
                        }
                        return false;
                      });
    return true;
  }
  if (name == "position") {
    out = value_place(wb::Value(object.transform().position()), kind_of(wb::ValueKind::vector),
                      [ref](const wb::Value& v) {
                        if (wb::Object* o = ref.get(); o && v.as<wb::Vec3>()) {
                          o->transform().set_position(*v.as<wb::Vec3>());
                          return true;
                        }
                        return false;
                      });
    return true;
  }
  if (name == "rotation") {
    out = value_place(wb::Value(wb::to_euler_degrees(object.transform().rotation())),
                      kind_of(wb::ValueKind::vector), [ref](const wb::Value& v) {
                        if (wb::Object* o = ref.get(); o && v.as<wb::Vec3>()) {
                          o->transform().set_rotation(wb::euler_degrees(*v.as<wb::Vec3>()));
                          return true;
                        }
                        return false;
                      });
    return true;
  }
  if (name == "name") {
    out = value_place(wb::Value(object.name()), kind_of(wb::ValueKind::string),
                      [ref](const wb::Value& v) {
                        if (wb::Object* o = ref.get(); o && v.as<std::string>()) {
                          o->set_name(*v.as<std::string>());
                          return true;
                        }
                        return false;
                      });
    return true;
  }
  if (name == "tag") {
    out = value_place(wb::Value(object.tag()), kind_of(wb::ValueKind::string),
                      [ref](const wb::Value& v) {
                        if (wb::Object* o = ref.get(); o && v.as<std::string>()) {
                          o->set_tag(*v.as<std::string>());
                          return true;
                        }
                        return false;
                      });
    return true;
  }
  return false;
}

// The read-only members of a clip animation, each a list by layer (0 up to the highest
// layer of its clips): the clip the layer fades in or plays, and that clip's time, weight
// and wrap mode ("none", 0, 0 and none on a layer where nothing plays).
bool clip_member(const wb::ClipAnimation& anim, const std::string& name, MemberPlace& out) {
  if (name != "clip" && name != "time" && name != "weight" && name != "wrap") {
    return false;
  }
  wb::ValueType element;
  element.kind = name == "clip" ? wb::ValueKind::string : wb::ValueKind::real;
  if (name == "wrap") {
    element.kind = wb::ValueKind::enumeration;
    // The order matters: format_value uses the number from anim.wrap as an index into these names,
    // so 0 prints as loop and 1 as once.
    element.enum_names = {"loop", "once"};
  }
  wb::ValueList list;
  // The bound is inclusive: a top layer of 2 gives three entries, for layers 0, 1 and 2. Idle
  // layers get an entry too, so a position in the list is the layer's number.
  for (int layer = 0; layer <= anim.top_layer(); ++layer) {
    const wb::Clip* clip = anim.current(layer);
    if (!clip) {
      // For wrap this puts a string among enumeration numbers. format_value picks its printer by
      // what the value holds, not by its type, so the word comes out as it stands.
      list.push_back(name == "clip"   ? wb::Value(std::string("none"))
                     : name == "wrap" ? wb::Value(std::string("none"))
                                      : wb::Value(0.0));
      continue;
    }
    if (name == "clip") {
      list.push_back(wb::Value(clip->name()));
    } else if (name == "time") {
      list.push_back(wb::Value(static_cast<double>(anim.time(clip->name()))));
    } else if (name == "weight") {
      list.push_back(wb::Value(static_cast<double>(anim.weight(clip->name()))));
    } else {
      list.push_back(wb::Value(static_cast<std::int64_t>(anim.wrap(clip->name()))));
    }
  }
  wb::ValueType type;
  type.kind = wb::ValueKind::list;
  type.element = std::make_shared<wb::ValueType>(element);
  out = value_place(wb::Value(std::move(list)), std::move(type), {});
  return true;
}

// The read-only rectangle of a UI object on the screen, "X Y W H" in screen pixels of the
// UiSystem's screen size (the top-left corner, then the width and height): where a finger
// would press it.
bool ui_rect_member(const wb::UiRect& rect, const std::string& name, MemberPlace& out) {
  if (name != "screen_rect") {
    return false;
  }
  const wb::Rect r = rect.screen_rect();
  out = value_place(wb::Value(format_real(r.min.x) + " " + format_real(r.min.y) + " " +
                              format_real(r.width()) + " " + format_real(r.height())),
                    kind_of(wb::ValueKind::string), {});
  return true;
}

// Looks for a component of the object by its type's name. known tells two failures apart: for an
// unknown type name it is false and reason is left for the caller to write; for a known type that
// the object lacks it is true and reason is already set.
bool component_by_type(const wb::TypeRegistry& types, wb::Object& object, const std::string& name,
                       MemberPlace& out, std::string& reason, bool& known) {
  const wb::TypeInfo* type = types.find(name);
  known = type != nullptr;
  if (!type) {
    return false;
  }
  wb::Component* c = object.get(*type);
  if (!c) {
    reason = object.path() + " has no " + name;
    return false;
  }
  out = MemberPlace{};
  out.kind = MemberPlace::Kind::component;
  out.component = c;
  return true;
}

// The object's own members come before components, so a component type named like one of them,
// such as tag, cannot be reached by this step.
bool step_into_object(const wb::TypeRegistry& types, wb::Object& object, const std::string& name,
                      const std::string& so_far, MemberPlace& out, std::string& reason) {
  if (object_member(object, name, out)) {
    return true;
  }
  bool known = false;
  if (component_by_type(types, object, name, out, reason, known)) {
    return true;
  }
  if (!known) {
    reason = so_far + " is the object " + object.path() + ", which has no member '" + name + "'";
  }
  return false;
}

// The order of the lookups decides what a name means: the type's own fields, then enabled, the
// clip and screen rectangle members, the members of the object, and last a component beside this
// one. A field named position thus hides the object's position, and a new lookup placed higher can
// change what existing scripts read.
bool step_into_component(const wb::TypeRegistry& types, wb::Component& component,
                         const std::string& name, const std::string& so_far, MemberPlace& out,
                         std::string& reason) {
  const wb::TypeInfo& type = component.type();
  if (const wb::FieldInfo* field = type.find_field(name)) {
    // The writer resolves this reference again at each write, so a destroyed component gives
    // false. It also keeps the bare field pointer, so the type's field table has to outlive the
    // place. A read-only field leaves write empty.
    wb::ComponentRef<wb::Component> ref(&component);
    std::function<bool(const wb::Value&)> write;
    if (!field->read_only) {
      write = [ref, field](const wb::Value& v) {
        wb::Component* c = ref.get();
        return c && field->set(*c, v);
      };
    }
    out = value_place(field->get(component), field->type, std::move(write));
    return true;
  }
  if (name == "enabled") {
    wb::ComponentRef<wb::Component> ref(&component);
    out = value_place(wb::Value(component.enabled()), kind_of(wb::ValueKind::boolean),
                      [ref](const wb::Value& v) {
                        if (wb::Component* c = ref.get(); c && v.as<bool>()) {
                          c->set_enabled(*v.as<bool>());
                          return true;
                        }
                        return false;
                      });
    return true;
  }
  if (const auto* anim = dynamic_cast<const wb::ClipAnimation*>(&component);
      anim && clip_member(*anim, name, out)) {
    return true;
  }
  if (const auto* rect = dynamic_cast<const wb::UiRect*>(&component);
      rect && ui_rect_member(*rect, name, out)) {
    return true;
  }
  if (object_member(component.object(), name, out)) {
    return true;
  }
  bool known = false;
  if (component_by_type(types, component.object(), name, out, reason, known)) {
    return true;
  }
  if (!known) {
    reason = type.name() + " has no field '" + name + "'";
    // At the first step so_far is the type's name, and "Door is a Door" would say nothing. Further
    // on the text reads, for instance, "Door.target is a Mover, which has no field 'speed'".
    if (so_far != type.name()) {
      reason = so_far + " is a " + type.name() + ", which has no field '" + name + "'";
    }
  }
  return false;
}

}  // namespace

// Writes out only when all steps succeed; a failure leaves it alone and gives the reason. With no
// steps the result is start itself. The place holds bare pointers to objects and components, so it
// is for use at once, not for keeping while the world may destroy them.
bool follow(const wb::TypeRegistry& types, wb::Component& start,
            const std::vector<MemberStep>& steps, MemberPlace& out, std::string& reason) {
  MemberPlace at;
  at.kind = MemberPlace::Kind::component;
  at.component = &start;
  std::string so_far = start.type().name();
  for (const MemberStep& step : steps) {
    if (step.index) {
      const auto* list =
          at.kind == MemberPlace::Kind::value ? at.value.as<wb::ValueList>() : nullptr;
      if (!list || at.type.kind != wb::ValueKind::list || !at.type.element) {
        reason = so_far + " is not a list";
        return false;
      }
      const std::size_t i = *step.index;
      // Positions count from 0: with 3 entries, [2] is the last and [3] is refused.
      if (i >= list->size()) {
        reason = so_far + " has " + std::to_string(list->size()) + " entries; [" +
                 std::to_string(i) + "] is outside it";
        return false;
      }
      MemberPlace next = value_place((*list)[i], *at.type.element, {});
      if (at.write) {
        // An entry is written by putting it into a copy of the list and handing the whole list to
        // the writer one level up. For a[1][0] the inner writer builds a new a[1] and the outer
        // one a new a, which reaches the field. The copy dates from this walk, so a change made to
        // other entries between walk and write is overwritten.
        next.write = [parent = at.write, whole = *list, i](const wb::Value& v) {
          wb::ValueList changed = whole;
          changed[i] = v;
          return parent(wb::Value(std::move(changed)));
        };
      }
      at = std::move(next);
      so_far += "[" + std::to_string(i) + "]";
      continue;
    }
    MemberPlace next;
    // A reference is followed only when a further name comes after it. As the last step it stays a
    // value, so Door.target can be set to another object, while Door.target.position goes through
    // to the object it names.
    if (at.kind == MemberPlace::Kind::value) {
      if (const auto* obj = at.value.as<wb::ObjectRef>()) {
        wb::Object* o = obj->get();
        if (!o) {
          reason = so_far + (obj->empty() ? " is none" : " no longer exists");
          return false;
        }
        // obj points into at.value, which this line clears, so o has to be taken first.
        at = MemberPlace{};
        at.kind = MemberPlace::Kind::object;
        at.object = o;
      } else if (const auto* comp = at.value.as<wb::AnyComponentRef>()) {
        wb::Component* c = comp->get();
        if (!c) {
          reason = so_far + (comp->object.empty() ? " is none" : " no longer exists");
          return false;
        }
        at = MemberPlace{};
        at.kind = MemberPlace::Kind::component;
        at.component = c;
      } else if (at.value.as<std::monostate>() && (at.type.kind == wb::ValueKind::object ||
                                                   at.type.kind == wb::ValueKind::component)) {
        reason = so_far + " is none";
        return false;
      } else if (at.type.kind == wb::ValueKind::list) {
        reason = so_far + " is a list; name a position, as in " + so_far + "[0]";
        return false;
      } else {
        reason = so_far + " is " + at.type.describe() + " and has no member '" + step.name + "'";
        return false;
      }
    }
    bool ok = at.kind == MemberPlace::Kind::object
                  ? step_into_object(types, *at.object, step.name, so_far, next, reason)
                  : step_into_component(types, *at.component, step.name, so_far, next, reason);
    if (!ok) {
      return false;
    }
    at = std::move(next);
    so_far += "." + step.name;
  }
  out = std::move(at);
  return true;
}

// Prints by the kind of data the value holds; the type only adds the names of an enumeration and
// the element type of a list.
std::string format_value(const wb::Value& value, const wb::ValueType& type) {
  struct Printer {
    const wb::ValueType& type;
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(std::int64_t i) const {
      // A number outside the names prints as itself: with loop and once, 1 gives once and 2 gives
      // 2.
      if (type.kind == wb::ValueKind::enumeration && i >= 0 &&
          static_cast<std::size_t>(i) < type.enum_names.size()) {
        return type.enum_names[static_cast<std::size_t>(i)];
      }
      return std::to_string(i);
    }
    std::string operator()(double d) const { return format_real(d); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const wb::Vec3& v) const {
      return format_real(v.x) + " " + format_real(v.y) + " " + format_real(v.z);
    }
    std::string operator()(const wb::ObjectRef& r) const {
      const wb::Object* o = r.get();
      return o ? o->path() : "none";
    }
    std::string operator()(const wb::AnyComponentRef& r) const {
      const wb::Component* c = r.get();
      return c ? c->object().path() : "none";
    }
    std::string operator()(const wb::AssetPtr& a) const {
      if (!a) {
        return "none";
      }
      return a->path().empty() ? std::string("(unnamed asset)") : a->path();
    }
    std::string operator()(const wb::ValueList& list) const {
      // The list calls back into format_value, so nested lists print too, the type going one level
      // down each time. Without an element type the entries print by their data alone, an
      // enumeration as its number.
      const wb::ValueType element = type.element ? *type.element : wb::ValueType{};
      std::string s = "[";
      for (std::size_t i = 0; i < list.size(); ++i) {
        s += (i ? ", " : "") + format_value(list[i], element);
      }
      return s + "]";
    }
    // Each entry prints as /Path#Type.operation, followed by the argument if the operation takes
    // one, as in /Gate#Door.open 2. A target that is gone prints as none and a missing operation
    // as ?, so such an entry still shows its place in the list.
    std::string operator()(const std::shared_ptr<const wb::EventList>& events) const {
      std::string s = "[";
      if (events) {
        bool first = true;
        for (const wb::EventTarget& e : events->entries) {
          s += first ? "" : ", ";
          first = false;
          const wb::Component* c = e.target.get();
          s += c ? c->object().path() + "#" + c->type().name() : std::string("none");
          s += "." + (e.operation ? e.operation->name : std::string("?"));
          if (e.operation && e.operation->takes_int) {
            s += " " + std::to_string(e.arg);
          }
        }
      }
      return s + "]";
    }
  };
  return std::visit(Printer{type}, value.data);
}

std::string format_place(const MemberPlace& place) {
  switch (place.kind) {
    case MemberPlace::Kind::object:
      return place.object->path();
    case MemberPlace::Kind::component:
      return place.component->object().path();
    case MemberPlace::Kind::value:
      break;
  }
  return format_value(place.value, place.type);
}

// Finds the object a target names, or returns nullptr with the reason. component is optional and
// is set only for a target by type, where the search finds a component first and the object
// through it. It is cleared at the start, so for a path, a tag or a failure it holds null.
wb::Object* resolve_target(const Target& target, wb::World& world, const wb::TypeRegistry& types,
                           std::string& reason, wb::Component** component) {
  if (component) {
    *component = nullptr;
  }
  switch (target.kind) {
    case Target::Kind::path: {
      wb::Object* o = world.find_path(target.name);
      if (!o) {
        reason = "no object at " + target.name;
      }
      return o;
    }
    case Target::Kind::tag: {
      wb::Object* o = world.find_with_tag(target.name);
      if (!o) {
        reason = "no active object with tag " + target.name;
      }
      return o;
    }
    case Target::Kind::type: {
      const wb::TypeInfo* type = types.find(target.name);
      if (!type) {
        reason = "unknown type " + target.name;
        return nullptr;
      }
      wb::Component* c = world.find(*type);
      if (!c) {
        reason = "no active " + target.name;
        return nullptr;
      }
      if (component) {
        *component = c;
      }
      return &c->object();
    }
  }
  return nullptr;
}

namespace {

bool parse_object_ref(const std::string& word, wb::World& world, const wb::TypeRegistry& types,
                      wb::Value& out, std::string& reason) {
  if (word == "none") {
    out = wb::Value(wb::ObjectRef());
    return true;
  }
  Target target;
  if (!parse_target(word, target, reason)) {
    return false;
  }
  wb::Object* o = resolve_target(target, world, types, reason);
  if (!o) {
    return false;
  }
  out = wb::Value(o->ref());
  return true;
}

bool parse_component_ref(const std::string& word, const wb::ValueType& type, wb::World& world,
                         const wb::TypeRegistry& types, wb::Value& out, std::string& reason) {
  if (word == "none") {
    out = wb::Value(wb::AnyComponentRef{});
    return true;
  }
  std::string target_text = word;
  const wb::TypeInfo* wanted = type.component_type;
  // The last # splits the word: /Gate#Door gives the target /Gate and the type Door. Without a #
  // the field's own component type is used, so /Gate is enough where the field names one.
  if (std::size_t hash = word.rfind('#'); hash != std::string::npos) {
    target_text = word.substr(0, hash);
    std::string type_name = word.substr(hash + 1);
    wanted = types.find(type_name);
    if (!wanted) {
      reason = "unknown type " + type_name;
      return false;
    }
    if (type.component_type && wanted != type.component_type) {
      reason = "expected a reference to " + type.component_type->name() + ", found " + type_name;
      return false;
    }
  }
  if (!wanted) {
    reason = "expected a component reference written as /Path#Type";
    return false;
  }
  Target target;
  if (!parse_target(target_text, target, reason)) {
    return false;
  }
  wb::Component* hint = nullptr;
  wb::Object* o = resolve_target(target, world, types, reason, &hint);
  if (!o) {
    return false;
  }
  // For a target by type the search has already found a component. It is used directly when its
  // type matches exactly, so the reference points to that one and not to whichever the object
  // gives for the type.
  wb::Component* c = hint && &hint->type() == wanted ? hint : o->get(*wanted);
  if (!c) {
    reason = o->path() + " has no " + wanted->name();
    return false;
  }
  out = wb::Value(wb::AnyComponentRef{o->ref(), c});
  return true;
}

}  // namespace

// Turns a script's words into a value that fits type; on failure out stays as it was and reason is
// set. Strings and vectors are handled first because they can take more than one word; the other
// kinds need exactly one.
bool parse_script_value(const std::vector<std::string>& words, const wb::ValueType& type,
                        wb::World& world, const wb::TypeRegistry& types, const AssetLookup& assets,
                        wb::Value& out, std::string& reason) {
  const std::string expected = "expected " + type.describe();
  if (type.kind == wb::ValueKind::string) {
    std::string joined;
    // The words are joined with one space, and no words at all give an empty string. Here none is
    // a word like the others.
    for (std::size_t i = 0; i < words.size(); ++i) {
      joined += (i ? " " : "") + words[i];
    }
    out = wb::Value(std::move(joined));
    return true;
  }
  if (type.kind == wb::ValueKind::vector) {
    double x = 0, y = 0, z = 0;
    if (words.size() != 3 || !parse_real(words[0], x) || !parse_real(words[1], y) ||
        !parse_real(words[2], z)) {
      reason = "expected a vector written as X Y Z";
      return false;
    }
    out = wb::Value(wb::Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
    return true;
  }
  if (words.size() != 1) {
    reason = expected + " as one word, found " + std::to_string(words.size()) + " words";
    return false;
  }
  const std::string& word = words.front();
  switch (type.kind) {
    case wb::ValueKind::integer: {
      std::int32_t i = 0;
      if (!parse_int32(word, i)) {
        reason = "expected a 32-bit integer, found '" + word + "'";
        return false;
      }
      out = wb::Value(static_cast<std::int64_t>(i));
      return true;
    }
    case wb::ValueKind::real: {
      double d = 0;
      if (!parse_real(word, d)) {
        reason = "expected a number, found '" + word + "'";
        return false;
      }
      out = wb::Value(d);
      return true;
    }
    case wb::ValueKind::boolean: {
      bool b = false;
      if (!parse_bool(word, b)) {
        reason = "expected true or false, found '" + word + "'";
        return false;
      }
      out = wb::Value(b);
      return true;
    }
    case wb::ValueKind::enumeration: {
      // Matched by exact name, and the position becomes the value, the reverse of format_value:
      // with loop and once, the word once gives 1. A number is refused unless a name is written
      // that way.
      for (std::size_t i = 0; i < type.enum_names.size(); ++i) {
        if (type.enum_names[i] == word) {
          out = wb::Value(static_cast<std::int64_t>(i));
          return true;
        }
      }
      reason = expected + ", found '" + word + "'";
      return false;
    }
    case wb::ValueKind::object:
      return parse_object_ref(word, world, types, out, reason);
    case wb::ValueKind::component:
      return parse_component_ref(word, type, world, types, out, reason);
    case wb::ValueKind::asset:
      if (word == "none") {
        out = wb::Value(wb::AssetPtr());
        return true;
      }
      // With no lookup function every name fails here as not found, while none still works.
      if (wb::AssetPtr asset = assets ? assets(word) : nullptr) {
        out = wb::Value(std::move(asset));
        return true;
      }
      reason = "no asset " + word + " in the content folder";
      return false;
    case wb::ValueKind::list:
      reason = "a whole list cannot be set; set one entry, as in FIELD[0]";
      return false;
    case wb::ValueKind::event_list:
      reason = "an event list cannot be set from a script";
      return false;
    default:
      break;
  }
  reason = expected;
  return false;
}

}  // namespace app
