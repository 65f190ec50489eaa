#pragma once
// The promotion link of the menu: its button opens the store page of a promoted game
// through the platform's open-address service.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handles.hpp"

namespace game {

class Gamepromo : public wb::Component {
  WB_TYPE(Gamepromo)
 public:
  // The promoted game's app-store details page; the app's package id is in the query key
  // `id`. Set in the scene.
  std::string store_page = "https://play.google.com/store/apps/details?id=com.wildbite.rivers";

  // Notice shown for a while when no store page can be opened (none when left empty).
  wb::ObjectRef no_store_page;
  static constexpr double kNoticeSeconds = 2.5;

  // Opens `store_page` through the platform, which refuses (and logs) any address that is
  // not a plain https or store address; when it cannot be opened, the notice says so. A
  // repeat the platform drops (pressed within a second of the press that opened the page)
  // says nothing.
  void Brant_promo();
  // Hides the notice (a delayed call).
  void hide_notice();
};

}  // namespace game
