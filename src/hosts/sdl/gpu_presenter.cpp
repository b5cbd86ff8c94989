/*
 * Draws each frame through an SDL renderer in two stages. show converts the indexed frame to RGB,
 * uploads it into the streaming texture kept for its video mode and makes that the current
 * texture. redraw clears the output to black and copies the current texture into the 4:3 picture
 * rectangle, either directly or through a render target enlarged by whole factors. Frame textures
 * last until the presenter is destroyed; the render target is remade whenever its size changes.
 */
#include "hosts/sdl/gpu_presenter.h"

#include <SDL_opengl.h>

#include <cstring>

namespace {

// Each mode gets its own index into frameTextures_, with text mode falling through to slot 2, so
// frames of different sizes never share a texture.
int textureSlot(VideoMode mode) {
    switch (mode) {
        case VideoMode::chunky320x200:
            return 0;
        case VideoMode::planar640x480:
            return 1;
        case VideoMode::text80x25:
            break;
    }
    return 2;
}

SDL_Texture* createTexture(SDL_Renderer* renderer, int access, PixelSize size,
                           SDL_ScaleMode scaleMode) {
    // RGB888 is the 0xRRGGBB word layout that frameToRgb writes with its default red byte, so
    // frames upload without conversion.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, access, size.width, size.height);
    if (texture != nullptr) SDL_SetTextureScaleMode(texture, scaleMode);
    return texture;
}

}  // namespace

bool rendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    // Only an OpenGL renderer is asked which rasteriser it runs on; any other renderer that is not
    // flagged as software counts as a graphics card.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The renderer's context is current on this thread once the renderer exists.
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    if (name == nullptr) return false;
    const char* text = reinterpret_cast<const char*>(name);
    // A substring match, so any renderer string containing one of these names counts as software.
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (std::strstr(text, software) != nullptr) return true;
    }
    return false;
}

GpuPresenter::GpuPresenter(SDL_Renderer* renderer)
    : renderer_(renderer), rgb_(size_t(maxFrameWidth) * maxFrameHeight) {
    // Where the driver cannot wait for the retrace, frames are still only presented as they come.
    SDL_RenderSetVSync(renderer, 1);
}

GpuPresenter::~GpuPresenter() {
    for (SDL_Texture* texture : frameTextures_) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
    SDL_DestroyRenderer(renderer_);
}

SDL_Texture* GpuPresenter::frameTexture(const IndexedFrame& frame) {
    SDL_Texture*& texture = frameTextures_[textureSlot(frame.mode)];
    if (texture == nullptr) {
        texture = createTexture(renderer_, SDL_TEXTUREACCESS_STREAMING, {frame.width, frame.height},
                                SDL_ScaleModeNearest);
    }
    return texture;
}

SDL_Texture* GpuPresenter::sharpStage(PixelSize size) {
    // The target is remade only when it is missing or the stage size changes, as after a resize or
    // a switch between 320x200 and 640x480 frames.
    if (sharp_ == nullptr || sharpSize_ != size) {
        if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
        sharp_ = createTexture(renderer_, SDL_TEXTUREACCESS_TARGET, size, SDL_ScaleModeLinear);
        sharpSize_ = size;
    }
    return sharp_;
}

void GpuPresenter::show(const IndexedFrame& frame) {
    SDL_Texture* texture = frameTexture(frame);
    if (texture == nullptr) return;
    frameToRgb(frame, rgb_.data());
    // The pitch is the frame's own width in words, because rgb_ holds the frame packed at width *
    // height whatever its larger capacity.
    SDL_UpdateTexture(texture, nullptr, rgb_.data(), frame.width * int(sizeof(uint32_t)));
    current_ = texture;
    currentSize_ = {frame.width, frame.height};
    redraw();
}

void GpuPresenter::redraw() {
    PixelSize output;
    PixelRect picture;
    if (current_ != nullptr &&
        SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) == 0) {
        picture = pictureRect(output);
    }
    // Before the first frame, or when the output size cannot be read, picture stays empty and only
    // the black clear is presented.
    SDL_Texture* source = picture.width > 0 && picture.height > 0 ? enlarge(picture) : nullptr;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (source != nullptr) {
        const SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
        SDL_RenderCopy(renderer_, source, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

SDL_Texture* GpuPresenter::enlarge(const PixelRect& picture) {
    const PixelSize stage = sharpStageSize(currentSize_, {picture.width, picture.height});
    // For a 640x480 frame in a 1280x960 picture, factors 2 and 2 already give the picture size, so
    // no intermediate copy is made.
    if (stage == PixelSize{picture.width, picture.height}) return current_;
    SDL_Texture* sharp = sharpStage(stage);
    // Without a render target the picture is still right, only less sharp.
    if (sharp == nullptr) return current_;
    // The whole frame is copied into the whole target with the frame texture's nearest-neighbour
    // mode, so each source pixel becomes exactly factor pixels wide; the default target is
    // restored before redraw's final copy.
    SDL_SetRenderTarget(renderer_, sharp);
    SDL_RenderCopy(renderer_, current_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return sharp;
}
