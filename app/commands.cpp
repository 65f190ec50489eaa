/*
 * Turns one line of script text into calls on the world. run_line parses the line into a
 * CommandLine, execute looks its name up in a table of handlers, and the handler checks its words,
 * finds its target and acts or prints. A handler that returns false leaves the explanation in
 * `reason`, which run_line hands to report_error. `frames` and `wait` only add to frames_asked_,
 * so the caller has to collect that count and run the frames before the next line. Commands that
 * reach into a component share start_component and follow to get from text to a place in it.
 */
#include "app/commands.hpp"

#include <cmath>
#include <cstdio>
#include <map>

#include "app/digest.hpp"
#include "app/members.hpp"
#include "engine/core/event_list.hpp"
#include "engine/core/math.hpp"
#include "engine/core/saturate.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/sdk/ad_settings.hpp"

#include "engine/packages/joystick/touch_joystick.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {
namespace {

using Handler = bool (CommandInterpreter::*)(const CommandLine&, std::string&);

// Both bounds are inclusive. Handlers index c.args without further checks, so this has to pass
// before they touch an argument.
bool expect_args(const CommandLine& c, std::size_t min, std::size_t max, const char* usage,
                 std::string& reason) {
  if (c.args.size() < min || c.args.size() > max) {
    reason = std::string("expected ") + usage;
    return false;
  }
  return true;
}

// The pointer number of `tap`, apart from the mouse (0), touch fingers (1 and up), the
// autoplayer's finger and the monkey's.
constexpr int kTapPointer = 80;

// The component a command starts from: the TYPE of TYPE.FIELD on the target's object. A
// type: target that names the same type starts from the very instance it found.
wb::Component* start_component(wb::World& world, const wb::TypeRegistry& types,
                               const std::string& target_text, const std::string& type_name,
                               std::string& reason) {
  Target target;
  if (!parse_target(target_text, target, reason)) {
    return nullptr;
  }
  wb::Component* hint = nullptr;
  // The target is resolved before the type name is looked up, so when both are wrong the error
  // speaks of the target. `hint` stays null unless resolving the target sets it.
  wb::Object* object = resolve_target(target, world, types, reason, &hint);
  if (!object) {
    return nullptr;
  }
  const wb::TypeInfo* type = types.find(type_name);
  if (!type) {
    reason = "unknown type " + type_name;
    return nullptr;
  }
  if (hint && &hint->type() == type) {
    return hint;
  }
  // Reached when there is no hint or it is of another type: the component is then looked up by
  // type on the object found.
  wb::Component* c = object->get(*type);
  if (!c) {
    reason = object->path() + " has no " + type_name;
  }
  return c;
}

// Null means that one of the two steps failed, and `reason` is left as that step set it. Callers
// return false on null without adding a text of their own.
wb::Object* target_object(wb::World& world, const wb::TypeRegistry& types, const std::string& text,
                          std::string& reason) {
  Target target;
  if (!parse_target(text, target, reason)) {
    return nullptr;
  }
  return resolve_target(target, world, types, reason);
}

// Reads args[first] to args[first + 2]; the caller must have checked that they exist. `out` is
// written only once all three have parsed, so a bad third number leaves it as it was.
bool read_vector(const std::vector<std::string>& args, std::size_t first, wb::Vec3& out,
                 std::string& reason) {
  double v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!parse_real(args[first + i], v[i])) {
      reason = "expected a number, found '" + args[first + i] + "'";
      return false;
    }
  }
  out = wb::Vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
  return true;
}

// Walks depth first, a parent before its children, with two spaces of indent a level. A tagged,
// inactive object with two components, the second disabled, gives "Name [Tag] (inactive) : A, B
// (off)".
void print_tree(const wb::Object& object, int depth, const std::function<void(std::string)>& out) {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += object.name();
  if (!object.tag().empty() && object.tag() != "Untagged") {
    line += " [" + object.tag() + "]";
  }
  // Looks at the object's own switch alone: a child under an inactive parent gets no mark here,
  // though the `active` command, which asks about the hierarchy, can answer false for it.
  if (!object.active_self()) {
    line += " (inactive)";
  }
  const auto& components = object.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    line += (i == 0 ? " : " : ", ") + components[i]->type().name();
    if (!components[i]->enabled()) {
      line += " (off)";
    }
  }
  out(std::move(line));
  for (const wb::Object* child : object.children()) {
    print_tree(*child, depth + 1, out);
  }
}

}  // namespace

void print_to_stdout(std::string_view line) {
  // A string_view need not end in a null character, so the length is passed instead of using a
  // string function.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

CommandInterpreter::CommandInterpreter(wb::World& world, const wb::TypeRegistry& types,
                                       std::string script_name)
    : world_(world), types_(types), script_name_(std::move(script_name)), log_(kLogLines) {}

void CommandInterpreter::print(const std::string& line) {
  if (output_) {
    // Control characters are escaped here, in the one place that calls output_, so handlers pass
    // names, labels and log text as they are.
    output_(escape_controls(line));
  }
}

bool CommandInterpreter::run_line(std::string_view line, int line_number) {
  CommandLine command;
  std::string reason;
  // A line that does not parse never reaches execute. Whichever half fails has filled `reason`, so
  // one report below serves both.
  bool ok = parse_command_line(line, command, reason) && execute(command, reason);
  if (!ok) {
    report_error(line_number, std::move(reason));
  }
  return ok;
}

void CommandInterpreter::report_error(int line_number, std::string reason) {
  // `reason` is moved from here, so the message below is built from last_error_. The member also
  // outlives the call and keeps its text after later commands succeed.
  last_error_ = std::move(reason);
  print("error: " + script_name_ + ":" + std::to_string(line_number) + ": " + last_error_);
}

bool CommandInterpreter::quit_requested() const {
  if (auto* services = world_.system<wb::PlatformServices>()) {
    return services->quit_requested();
  }
  return false;
}

bool CommandInterpreter::execute(const CommandLine& c, std::string& reason) {
  // An empty name is how a line without a command arrives, and it counts as success.
  if (c.name.empty()) {
    return true;
  }
  // Built once, on the first named command. Several names share a handler, which tells them apart
  // by c.name, so another name pointed at a shared handler needs its own branch there: cmd_show,
  // for one, treats whatever is not "active" or "text" as "fill".
  static const std::map<std::string, Handler, std::less<>> kCommands = {
      {"load", &CommandInterpreter::cmd_load},       {"frames", &CommandInterpreter::cmd_frames},
      {"wait", &CommandInterpreter::cmd_wait},       {"click", &CommandInterpreter::cmd_click},
      {"down", &CommandInterpreter::cmd_pointer},    {"up", &CommandInterpreter::cmd_pointer},
      {"axis", &CommandInterpreter::cmd_axis},       {"call", &CommandInterpreter::cmd_call},
      {"get", &CommandInterpreter::cmd_get_set},     {"set", &CommandInterpreter::cmd_get_set},
      {"move", &CommandInterpreter::cmd_move_face},  {"face", &CommandInterpreter::cmd_move_face},
      {"active", &CommandInterpreter::cmd_show},     {"text", &CommandInterpreter::cmd_show},
      {"fill", &CommandInterpreter::cmd_show},       {"pref", &CommandInterpreter::cmd_pref},
      {"scene", &CommandInterpreter::cmd_scene},     {"time", &CommandInterpreter::cmd_time},
      {"tree", &CommandInterpreter::cmd_tree},       {"log", &CommandInterpreter::cmd_log},
      {"net", &CommandInterpreter::cmd_net},         {"memory", &CommandInterpreter::cmd_memory},
      {"ads", &CommandInterpreter::cmd_ads},         {"digest", &CommandInterpreter::cmd_digest},
      {"action", &CommandInterpreter::cmd_action},   {"tap", &CommandInterpreter::cmd_tap},
      {"suspend", &CommandInterpreter::cmd_suspend}, {"resume", &CommandInterpreter::cmd_suspend},
  };
  auto it = kCommands.find(c.name);
  if (it == kCommands.end()) {
    reason = "unknown command '" + c.name + "'";
    return false;
  }
  // The table holds pointers to members, so the handler is called on this interpreter; its result
  // and `reason` go back to run_line unchanged.
  return (this->*(it->second))(c, reason);
}

bool CommandInterpreter::cmd_load(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 1, 1, "load SCENE (a build number or a name)", reason)) {
    return false;
  }
  // An argument that parses as a 32-bit integer is taken as a build number and is not tried as a
  // name afterwards. A scene whose name is such a number can therefore be asked for by its build
  // number only.
  std::int32_t number = 0;
  bool requested =
      parse_int32(c.args[0], number) ? world_.load_scene(number) : world_.load_scene(c.args[0]);
  if (!requested) {
    reason = "no scene " + c.args[0] + " in the build list";
  }
  return requested;
}

bool CommandInterpreter::cmd_frames(const CommandLine& c, std::string& reason) {
  std::int64_t count = 0;
  if (!expect_args(c, 1, 1, "frames N", reason)) {
    return false;
  }
  if (!parse_int(c.args[0], count) || count < 0 || count > kMaxFrames) {
    reason = "expected a frame count from 0 to " + std::to_string(kMaxFrames) + ", found " +
             quote_word(c.args[0]);
    return false;
  }
  // Adds instead of assigning: `frames 10` and then `frames 5` with no collection between them ask
  // for 15. The limit above applies to one command, not to this sum.
  frames_asked_ += count;
  return true;
}

bool CommandInterpreter::cmd_wait(const CommandLine& c, std::string& reason) {
  double seconds = 0;
  if (!expect_args(c, 1, 1, "wait SECONDS", reason)) {
    return false;
  }
  if (!parse_real(c.args[0], seconds) || seconds < 0 || seconds > kMaxWaitSeconds) {
    reason = "expected a number of seconds from 0 to " + format_real(kMaxWaitSeconds) + ", found " +
             quote_word(c.args[0]);
    return false;
  }
  // Whole frames until the real time covers the wait (forgiving the rounding of the sum).
  frames_asked_ += wb::saturate_cast<std::int64_t>(std::ceil(seconds / frame_time_ - 1e-6));
  return true;
}

bool CommandInterpreter::cmd_click(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 1, 1, "click TARGET", reason)) {
    return false;
  }
  wb::Object* object = target_object(world_, types_, c.args[0], reason);
  if (!object) {
    return false;
  }
  auto* button = object->get<wb::Button>();
  if (!button) {
    reason = object->path() + " has no Button";
    return false;
  }
  // A pointer can only press what is shown and interactable.
  const char* ignored = nullptr;
  if (!button->live()) {
    // live() alone does not say why the button cannot be pressed. If the object is active in the
    // hierarchy, the cause is put down to the component being switched off.
    ignored = object->active_in_hierarchy() ? "switched off" : "hidden";
  } else if (!button->click()) {
    // A shown button that is not interactable still hears the press and refuses it (its
    // "denied" sound and on_refused), as under a pointer.
    ignored = button->interactable() ? "hidden" : "not interactable";
  }
  // An ignored click is an answer, not a failure: the handler still returns true, so no error line
  // appears and last_error() does not change. A click that lands prints nothing.
  if (ignored) {
    print("click " + c.args[0] + " = ignored (" + ignored + ")");
  }
  return true;
}

bool CommandInterpreter::cmd_pointer(const CommandLine& c, std::string& reason) {
  const bool down = c.name == "down";
  if (!expect_args(c, 1, 1, down ? "down TARGET" : "up TARGET", reason)) {
    return false;
  }
  wb::Object* object = target_object(world_, types_, c.args[0], reason);
  if (!object) {
    return false;
  }
  auto* events = object->get<wb::PointerEvents>();
  if (!events) {
    reason = object->path() + " has no PointerEvents";
    return false;
  }
  // The same split as in cmd_click: a missing component is an error, while one that cannot take
  // the event right now prints "ignored" and succeeds.
  if (!events->live()) {
    print(c.name + " " + c.args[0] + " = ignored (" +
          (object->active_in_hierarchy() ? "switched off" : "hidden") + ")");
  } else if (!(down ? events->press() : events->release())) {
    print(c.name + " " + c.args[0] + " = ignored (hidden)");
  }
  return true;
}

bool CommandInterpreter::cmd_tap(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 2, 2, "tap X Y (screen pixels)", reason)) {
    return false;
  }
  auto* ui = world_.system<wb::UiSystem>();
  if (!ui) {
    reason = "this world has no UI";
    return false;
  }
  const wb::Vec2 screen = ui->screen_size();
  double xy[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // x is held against the width and y against the height, both edges included. On an 800x600
    // screen, 800 600 is accepted and 800.5 is not.
    const double limit = i == 0 ? screen.x : screen.y;
    if (!parse_real(c.args[i], xy[i]) || xy[i] < 0 || xy[i] > limit) {
      reason = "expected a point on the " + format_real(screen.x) + "x" + format_real(screen.y) +
               " screen, found " + quote_word(c.args[0]) + " " + quote_word(c.args[1]);
      return false;
    }
  }
  const wb::Vec2 point(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
  // Through the controls' input, as a finger: a full-screen ad, the stick and the UI's hit
  // testing each see it where the window would.
  if (auto* input = world_.system<wb::InputActions>()) {
    // Down and up follow each other within the one command, with no frame asked for between them,
    // and with the same pointer number so that they make one tap.
    input->pointer_down(point, kTapPointer);
    input->pointer_up(point, kTapPointer);
  } else {
    // A world without InputActions still has its UI, so the tap goes straight to it.
    ui->pointer_down(point, kTapPointer);
    ui->pointer_up(point, kTapPointer);
  }
  return true;
}

bool CommandInterpreter::cmd_axis(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 2, 2, "axis NAME VALUE", reason)) {
    return false;
  }
  double value = 0;
  if (!parse_real(c.args[1], value)) {
    reason = "expected a number, found '" + c.args[1] + "'";
    return false;
  }
  auto* joystick = world_.find<wb::TouchJoystick>();
  if (!joystick) {
    reason = "no active TouchJoystick";
    return false;
  }
  // The only names the error offers are Horizontal and Vertical, so a false result is reported as
  // a wrong name, not a wrong value.
  if (!joystick->hold_axis(c.args[0], static_cast<float>(value))) {
    reason = "unknown axis '" + c.args[0] + "' (Horizontal or Vertical)";
    return false;
  }
  // Prints what the joystick reports for the axis after the call, not the number typed.
  print("axis " + c.args[0] + " = " + format_real(joystick->axis(c.args[0])));
  return true;
}

bool CommandInterpreter::cmd_action(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 2, 2, "action NAME down|up|press", reason)) {
    return false;
  }
  using Command = wb::InputActions::Command;
  const std::string& how = c.args[1];
  std::optional<Command> what;
  if (how == "down") {
    what = Command::down;
  } else if (how == "up") {
    what = Command::up;
  } else if (how == "press") {
    what = Command::press;
  }
  // Any other word leaves `what` empty. Checking it here makes the dereference below valid and
  // reports a bad verb before a bad action name.
  if (!what) {
    reason = "expected down, up or press, found '" + how + "'";
    return false;
  }
  auto* input = world_.system<wb::InputActions>();
  if (!input || !input->command(c.args[0], *what)) {
    reason = "unknown action '" + c.args[0] + "' (content/input/bindings.yaml names the actions)";
    return false;
  }
  return true;
}

bool CommandInterpreter::cmd_call(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 2, 3, "call TARGET TYPE.OPERATION [INTEGER]", reason)) {
    return false;
  }
  MemberPath path;
  if (!parse_member_path(c.args[1], path, reason)) {
    return false;
  }
  // The last step must name the operation, so a bare type or a last step with a list position,
  // such as TYPE.list[2], is refused. This check also guarantees that back() and end() - 1 below
  // have a step to work on.
  if (path.steps.empty() || path.steps.back().index) {
    reason = "expected TYPE.OPERATION, found '" + c.args[1] + "'";
    return false;
  }
  std::optional<std::int32_t> arg;
  if (c.args.size() == 3) {
    std::int32_t value = 0;
    if (!parse_int32(c.args[2], value)) {
      reason = "expected a 32-bit integer argument, found '" + c.args[2] + "'";
      return false;
    }
    arg = value;
  }
  wb::Component* start = start_component(world_, types_, c.args[0], path.type, reason);
  if (!start) {
    return false;
  }
  // All steps but the last lead to the component that owns the operation. For
  // `gameplay.health.refill` the start is gameplay, to_owner holds health and the operation is
  // refill; for `TYPE.OP` to_owner is empty.
  std::vector<MemberStep> to_owner(path.steps.begin(), path.steps.end() - 1);
  MemberPlace place;
  if (!follow(types_, *start, to_owner, place, reason)) {
    return false;
  }
  // The path may end on a component itself or on a value holding a reference to one. Any other
  // value, or a reference whose get() gives null, leaves `owner` null and ends in the error below.
  wb::Component* owner = place.kind == MemberPlace::Kind::component ? place.component : nullptr;
  if (place.kind == MemberPlace::Kind::value) {
    if (const auto* r = place.value.as<wb::AnyComponentRef>()) {
      owner = r->get();
    }
  }
  if (!owner) {
    reason = "expected a component before ." + path.steps.back().name + " in " + path.text;
    return false;
  }
  const std::string& op_name = path.steps.back().name;
  // Looked up on the owner's own type, which differs from the type written in the command once the
  // path has followed a reference.
  const wb::OperationInfo* op = owner->type().find_operation(op_name);
  const std::string full = owner->type().name() + "." + op_name;
  if (!op) {
    reason = owner->type().name() + " has no operation '" + op_name + "'";
    return false;
  }
  // The operation and the command must agree both ways: a missing integer is refused and so is a
  // surplus one. That is why value_or(0) below supplies its 0 only to operations that take none.
  if (op->takes_int && !arg) {
    reason = full + " takes an integer argument";
    return false;
  }
  if (!op->takes_int && arg) {
    reason = full + " takes no argument";
    return false;
  }
  op->call(*owner, arg.value_or(0));
  return true;
}

bool CommandInterpreter::cmd_get_set(const CommandLine& c, std::string& reason) {
  const bool is_set = c.name == "set";
  // `set` has no upper bound because a value may be several words; everything from the third
  // argument on goes to parse_script_value together. `get` takes exactly two.
  if (is_set ? !expect_args(c, 3, SIZE_MAX, "set TARGET TYPE.FIELD VALUE", reason)
             : !expect_args(c, 2, 2, "get TARGET TYPE.FIELD", reason)) {
    return false;
  }
  MemberPath path;
  if (!parse_member_path(c.args[1], path, reason)) {
    return false;
  }
  if (path.steps.empty()) {
    reason = "expected TYPE.FIELD, found '" + c.args[1] + "'";
    return false;
  }
  wb::Component* start = start_component(world_, types_, c.args[0], path.type, reason);
  if (!start) {
    return false;
  }
  MemberPlace place;
  // The place has to be found before the value is read, since place.type decides how the words are
  // parsed.
  if (!follow(types_, *start, path.steps, place, reason)) {
    return false;
  }
  if (is_set) {
    // An empty place.write marks a value that can be read but not set. Testing it here also keeps
    // the call below from invoking an empty function.
    if (place.kind != MemberPlace::Kind::value || !place.write) {
      reason = path.text + " cannot be written";
      return false;
    }
    std::vector<std::string> words(c.args.begin() + 2, c.args.end());
    wb::Value value;
    // Parsing and writing can fail separately: words that do not fit the type stop here with the
    // component untouched, while the write below may still turn down a value that parsed.
    if (!parse_script_value(words, place.type, world_, types_, assets_, value, reason)) {
      reason = path.text + ": " + reason;
      return false;
    }
    if (!place.write(value)) {
      reason = path.text + ": expected " + place.type.describe() + ", found " + words.front();
      return false;
    }
    // Read back what the component kept (a fill amount clamps, say).
    if (!follow(types_, *start, path.steps, place, reason)) {
      return false;
    }
  }
  // `get` and `set` end on the same line of output, so a script can read both answers in the same
  // way.
  print(c.args[0] + " " + c.args[1] + " = " + format_place(place));
  return true;
}

bool CommandInterpreter::cmd_move_face(const CommandLine& c, std::string& reason) {
  const bool move = c.name == "move";
  if (!expect_args(c, 4, 4, move ? "move TARGET X Y Z" : "face TARGET X Y Z", reason)) {
    return false;
  }
  wb::Object* object = target_object(world_, types_, c.args[0], reason);
  wb::Vec3 point{0.0f};
  // The target is checked first, and `||` skips the numbers when it is not found, so `reason`
  // describes the first problem.
  if (!object || !read_vector(c.args, 1, point, reason)) {
    return false;
  }
  if (move) {
    object->transform().set_position(point);
  } else {
    wb::Vec3 direction = point - object->transform().position();
    // A point exactly at the object's own position gives no direction to look in, so the rotation
    // is left alone and the command still succeeds.
    if (glm::dot(direction, direction) > 0.0f) {
      object->transform().set_rotation(wb::look_rotation(direction));
    }
  }
  return true;
}

bool CommandInterpreter::cmd_show(const CommandLine& c, std::string& reason) {
  // The temporary string lives until the full call ends, and expect_args copies the text into
  // `reason`, so passing its c_str() is valid.
  if (!expect_args(c, 1, 1, (c.name + " TARGET").c_str(), reason)) {
    return false;
  }
  wb::Object* object = target_object(world_, types_, c.args[0], reason);
  if (!object) {
    return false;
  }
  const std::string head = c.name + " " + c.args[0] + " = ";
  if (c.name == "active") {
    print(head + (object->active_in_hierarchy() ? "true" : "false"));
    return true;
  }
  if (c.name == "text") {
    const auto* label = object->get<wb::Text>();
    if (!label) {
      reason = object->path() + " has no Text";
      return false;
    }
    print(head + label->text());
    return true;
  }
  // Past the two branches above, the command is `fill`.
  const auto* image = object->get<wb::Image>();
  if (!image) {
    reason = object->path() + " has no Image";
    return false;
  }
  print(head + format_real(image->fill()));
  return true;
}

bool CommandInterpreter::cmd_pref(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 1, 2, "pref KEY [VALUE]", reason)) {
    return false;
  }
  auto* prefs = world_.system<wb::Preferences>();
  if (!prefs) {
    reason = "this world has no preference store";
    return false;
  }
  const std::string& key = c.args[0];
  if (c.args.size() == 2) {
    // The game keeps 32-bit integers only; a real or a wider number would read as 0.
    std::int32_t i = 0;
    if (!parse_int32(c.args[1], i)) {
      reason =
          "expected a 32-bit integer (-2147483648 to 2147483647), found " + quote_word(c.args[1]);
      return false;
    }
    // Only a value that reached the file is answered as stored.
    if (!prefs->set_int(key, i)) {
      reason = "the preference store could not save " + key + " = " + c.args[1] + " (" +
               prefs->trouble() + "); the game keeps it in memory for this run";
      return false;
    }
  }
  // A key holds an integer or a real; the other kind reads 0.
  const std::int32_t i = prefs->get_int(key);
  const float r = prefs->get_real(key);
  // With an integer of 0 and a real of 0.5 this prints the real; with an integer of 7 it prints 7.
  // When both read 0 it prints the integer form, "0".
  print("pref " + key + " = " + (i == 0 && r != 0.0f ? format_real(r) : std::to_string(i)));
  return true;
}

bool CommandInterpreter::cmd_scene(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 0, 0, "scene (no arguments)", reason)) {
    return false;
  }
  const wb::ActiveScene& scene = world_.active_scene();
  // A negative build number stands for no active scene, so its name is not printed.
  if (scene.build_number < 0) {
    print("scene = none");
  } else {
    print("scene = " + std::to_string(scene.build_number) + " " + scene.name);
  }
  return true;
}

bool CommandInterpreter::cmd_time(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 0, 1, "time [SCALE]", reason)) {
    return false;
  }
  if (c.args.size() == 1) {
    double scale = 0;
    // 0 is allowed and stops scaled time; only a negative scale is refused.
    if (!parse_real(c.args[0], scale) || scale < 0) {
      reason = "expected a time scale of 0 or more, found '" + c.args[0] + "'";
      return false;
    }
    world_.time().set_scale(static_cast<float>(scale));
  }
  print("time = " + format_real(world_.time().scale()) + " " +
        format_real(world_.time().scaled_time()));
  return true;
}

bool CommandInterpreter::cmd_tree(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 0, 1, "tree [TARGET]", reason)) {
    return false;
  }
  // Each line of the tree goes out through its own print call. The lambda captures `this` but is
  // used only while this handler runs.
  auto out = [this](std::string line) { print(line); };
  if (c.args.size() == 1) {
    wb::Object* object = target_object(world_, types_, c.args[0], reason);
    if (!object) {
      return false;
    }
    print_tree(*object, 0, out);
    return true;
  }
  for (const wb::Object* root : world_.roots()) {
    print_tree(*root, 0, out);
  }
  return true;
}

bool CommandInterpreter::cmd_log(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 0, 0, "log (no arguments)", reason)) {
    return false;
  }
  // One take supplies both the count of dropped lines and the lines themselves. The dropped ones
  // are older than those kept, so their notice is printed first.
  const wb::LogRing::Taken taken = log_.take();
  if (taken.dropped > 0) {
    print("log = " + std::to_string(taken.dropped) + " earlier lines dropped");
  }
  for (const wb::LogLine& line : taken.lines) {
    print("log " + std::string(wb::to_string(line.level)) + " = " + line.text);
  }
  return true;
}

bool CommandInterpreter::cmd_net(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 1, 1, "net on|off|carrier|auto", reason)) {
    return false;
  }
  const std::string& mode = c.args[0];
  if (mode != "on" && mode != "off" && mode != "carrier" && mode != "auto") {
    reason = "expected on, off, carrier or auto, found '" + mode + "'";
    return false;
  }
  auto* services = world_.system<wb::PlatformServices>();
  if (!services) {
    reason = "this world has no platform services";
    return false;
  }
  // Stays empty for `auto`, and the empty value is passed on as well, which is how an earlier
  // override is lifted. The line printed then gives the reachability in force, not the word typed.
  std::optional<wb::Reachability> reach;
  if (mode == "on") {
    reach = wb::Reachability::local_network;
  } else if (mode == "off") {
    reach = wb::Reachability::not_reachable;
  } else if (mode == "carrier") {
    reach = wb::Reachability::carrier_data;
  }
  services->override_reachability(reach);
  print("net = " + std::string(wb::to_string(services->reachability())));
  return true;
}

bool CommandInterpreter::cmd_memory(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 0, 1, "memory [MB]", reason)) {
    return false;
  }
  std::int32_t mb = 0;
  if (c.args.size() == 1 && (!parse_int32(c.args[0], mb) || mb < 0)) {
    reason = "expected a memory size in MB, found '" + c.args[0] + "'";
    return false;
  }
  auto* services = world_.system<wb::PlatformServices>();
  if (!services) {
    reason = "this world has no platform services";
    return false;
  }
  // Without this test a plain `memory` query would override the size with the 0 that `mb` starts
  // from. A typed 0 is passed on like any other size.
  if (c.args.size() == 1) {
    services->override_memory_mb(mb);
  }
  print("memory = " + std::to_string(services->system_memory_mb()));
  return true;
}

bool CommandInterpreter::cmd_ads(const CommandLine& c, std::string& reason) {
  std::vector<std::string> printed;
  // The arguments are checked by run_ad_command instead of expect_args. Its lines are collected
  // first and printed only on success, so a refused command shows just its error.
  if (!wb::run_ad_command(world_, c.args, printed, reason)) {
    return false;
  }
  for (const std::string& line : printed) {
    print(line);
  }
  return true;
}

bool CommandInterpreter::cmd_suspend(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 0, 0, (c.name + " (no arguments)").c_str(), reason)) {
    return false;
  }
  auto* input = world_.system<wb::InputActions>();
  if (!input) {
    reason = "this world has no controls to " + c.name;
    return false;
  }
  // One handler serves both names: `suspend` passes true and `resume` false.
  input->background(c.name == "suspend");
  return true;
}

bool CommandInterpreter::cmd_digest(const CommandLine& c, std::string& reason) {
  if (!expect_args(c, 0, 0, "digest", reason)) {
    return false;
  }
  // The digest is taken at the moment of the command, so frames asked for but not yet run are not
  // reflected in it.
  print(digest_line(world_digest(world_)));
  return true;
}

}  // namespace app
