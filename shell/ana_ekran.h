// Navigation: the main menu's behaviour (AnaEkranSc) and the plain way back to it (GeriDon).
// Every operation is bound to a button; each that changes scene makes the load its last step.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/application.h"

namespace halka {

inline constexpr std::string_view kMenuScene = "AnaEkran";
inline constexpr std::string_view kInfoScene = "Info";

class AnaEkranSc final : public platform::Behaviour {
 public:
  // The scenes the two level buttons open; the menu scene sets them.
  std::string sceneToLoadEasy;
  std::string sceneToLoadHard;

  void LoadTheLevelEasy() { app().loadScene(sceneToLoadEasy); }
  void LoadTheLevelHard() { app().loadScene(sceneToLoadHard); }
  void LoadInfoPage() { app().loadScene(kInfoScene); }
  // Forgets every setting, then ends the application.
  void QuitFromApp() {
    app().settings().deleteAll();
    app().quit();
  }
};

class GeriDon final : public platform::Behaviour {
 public:
  void AnaMenuyeGit() { app().loadScene(kMenuScene); }
};

}  // namespace halka
