#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::engine {
class Button;
class Popup;
class Text;
}  // namespace siege::engine

namespace siege::campaign {

// A dialogue box: one line at a time in its text, moved on by its Continue
// button. The box ends hidden with isOver set; whoever opened it waits for that.
class BaseDialogueManager : public engine::Component {
 public:
  engine::Handle<engine::Text> text_Dialogue;
  engine::Handle<engine::Button> button_Continue;
  // The popup the box sits in, hidden at the end; without one the box's own
  // object is deactivated.
  engine::Handle<engine::Popup> popup;
  int index = 0;
  bool isOver = false;

  // Starts the dialogue on its first line.
  virtual void SetPlotData(const std::vector<std::string>& plotDatas) = 0;
  bool GetIsOver() const { return isOver; }
  const std::vector<std::string>& Lines() const { return lines_; }

 protected:
  // The Continue button calls OnContinue; hooked once.
  void HookContinue();
  virtual void OnContinue() = 0;
  void SetText(const std::string& line);
  // Hides the box and sets isOver.
  void End();

  std::vector<std::string> lines_;

 private:
  bool hooked_ = false;
};

}  // namespace siege::campaign
