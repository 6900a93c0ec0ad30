#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectF.h"

namespace siege::engine {
class Image;
class Text;
}  // namespace siege::engine

namespace siege::shell {

// 星级展示: a grade as a row of stars, the colour of each star its tier; a
// grade past the last tier shows as a number on a badge instead.
class StarDisplay : public engine::Component {
 public:
  static constexpr int kStars = 5;

  std::vector<engine::Handle<engine::Image>> images;  // one per star
  engine::ObjectRef 星星容器, 数字容器;
  engine::Handle<engine::Image> 数据背景;
  engine::Handle<engine::Text> 数字等级;
  int shownGrade = -1;

  // A display of kStars stars of starSize across rect under parent.
  static StarDisplay* Build(engine::GameObject* parent, const engine::RectF& rect, float starSize);

  void SetGrade(int grade);
  // The tier sprite of each star after the last SetGrade (empty in the number form).
  std::vector<int> Tiers() const;
  bool ShowsNumber() const;
};

}  // namespace siege::shell
