/*
 * Creates the render texture in Start from the configured size, depth and format, unless one is
 * already set, and releases it when the component is destroyed.
 */
#include "shell/ConnectRawImageAndCamera.h"

namespace siege::shell {

void ConnectRawImageAndCamera::Start() {
  if (_renderTexture) return;
  _renderTexture = std::make_shared<RenderTexture>();
  _renderTexture->width = textureWidthHeightDepth[0];
  _renderTexture->height = textureWidthHeightDepth[1];
  _renderTexture->depth = textureWidthHeightDepth[2];
  _renderTexture->format = renderTextureFormat;
}

void ConnectRawImageAndCamera::OnDestroy() {
  if (_renderTexture) _renderTexture->Release();
}

}  // namespace siege::shell
