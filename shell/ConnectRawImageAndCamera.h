#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "shell/RenderTexture.h"

namespace siege::engine {
class Camera;
class Image;
}  // namespace siege::engine

namespace siege::shell {

// Shows what a camera sees in an interface image through a render texture
// (a stand-in that draws nothing, see RenderTexture).
class ConnectRawImageAndCamera : public engine::Component {
 public:
  engine::Handle<engine::Image> outputImage;
  engine::Camera* renderCamera = nullptr;
  std::array<int, 3> textureWidthHeightDepth{512, 512, 16};
  std::string renderTextureFormat = "Default";
  std::shared_ptr<RenderTexture> _renderTexture;

  // The texture the camera draws into and the image shows, while connected.
  std::shared_ptr<RenderTexture> CameraTarget() const { return renderCamera ? _renderTexture : nullptr; }
  std::shared_ptr<RenderTexture> ImageTexture() const { return outputImage ? _renderTexture : nullptr; }

  void Start() override;
  void OnDestroy() override;
};

}  // namespace siege::shell
