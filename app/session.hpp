#pragma once
// Start-up as on the phone: one world with every type registered and every engine system
// installed, the content folder opened and its build list installed, the start scene
// requested. Both faces of the program (windowed and headless) start through a Session.

#include <memory>
#include <string>

#include "app/commands.hpp"
#include "app/options.hpp"
#include "engine/core/type_info.hpp"
#include "engine/core/world.hpp"
#include "engine/data/assets.hpp"
#include "engine/data/content.hpp"

namespace app {

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Builds the world and requests the start scene (--scene, else build number 0 when the
  // build list has it; with neither the world starts empty). The scene loads in the first
  // frame. False with `reason` when the content folder is missing, any of its files has
  // errors (the same list as `wildbite check`, logged one line each), or the start scene is
  // not in the build list.
  bool open(const Options& options, std::string& reason);

  wb::World& world() { return *world_; }
  const wb::TypeRegistry& types() const { return types_; }
  // The opened content; nullptr when the program runs without a content folder.
  wb::Content* content() { return content_.get(); }

  // A command interpreter over this session's world, at the frame time of `options`, whose
  // `set` finds assets in the session's content. `script_name` names it in error lines.
  std::unique_ptr<CommandInterpreter> commands(std::string script_name, const Options& options);

 private:
  // Binds the player's controls from the content's binding file.
  void bind_controls();

  wb::TypeRegistry types_;
  wb::AssetKinds kinds_;
  std::unique_ptr<wb::Content> content_;
  std::unique_ptr<wb::World> world_;  // goes first: its scenes may use the content
};

}  // namespace app
