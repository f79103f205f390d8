/*
 * Holds a colour texture, a framebuffer and an optional depth renderbuffer as one drawing target.
 * The framebuffer is made late: SetActive calls Create, which returns at once if it already lives
 * in the current context, and after Release a later Create starts empty. The active target sits in
 * the context's state, and SetActive, Release and ActiveTargetRect all go by it, with no target
 * meaning the screen at its own size.
 */
#include "platform/render/RenderTexture.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

#include "platform/render/GraphicsContext.h"
#include "platform/render/Texture2D.h"
#include "platform/render/internal/ContextState.h"

namespace Platform::Render {

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(width, height), depthBits_(depthBits > 0 ? depthBits : 0), format_(format) {
  if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize) {
    throw std::invalid_argument("Platform.Render.RenderTexture: invalid size " + std::to_string(width) + "x" +
                                std::to_string(height) + ".");
  }
  // Drawn images end at their edges: sampling past them repeats nothing.
  SetWrapMode(WrapMode::Clamp);
}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Create() {
  if (IsCreated()) return;
  framebuffer_ = depth_ = 0;  // none, or names of a context that ended
  // The caller's framebuffer is put back at the end, so Create can run in the middle of drawing to
  // another target.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  BindForUpdate();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width(), Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampling();
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, NativeHandle(), 0);
  if (depthBits_ > 0) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Storage and attachment point have to match: 24 bits gives depth with stencil on the combined
    // attachment, 16 or fewer plain depth.
    glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 16 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16, Width(),
                          Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthBits_ > 16 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth_);
  }
  glClearColor(0, 0, 0, 0);
  // glClear obeys the scissor rectangle; left on, it would leave part of the new image undefined.
  // The context's own flag decides below whether it comes back on.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | (depth_ ? GL_DEPTH_BUFFER_BIT : 0));
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (GraphicsContext* context = GraphicsContext::Current(); context && context->State().scissor) {
    glEnable(GL_SCISSOR_TEST);
  }
}

void RenderTexture::Release() {
  // The objects of a context that ended are gone already.
  const bool live = OwnsLiveHandle();
  if (live) {
    ContextState& state = GraphicsContext::Current()->State();
    if (state.activeTarget.get() == this) {
      // A released target stops being active: drawing goes to the screen.
      state.activeTarget.reset();
      glBindFramebuffer(GL_FRAMEBUFFER, state.screenFramebuffer);
      glViewport(0, 0, GraphicsContext::Current()->ScreenWidth(), GraphicsContext::Current()->ScreenHeight());
    }
  }
  if (live && framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (live && depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed in every case, so IsCreated turns false and the next Create builds new objects.
  framebuffer_ = 0;
  depth_ = 0;
  DeleteHandle();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
  ContextState& state = CurrentState();
  GLuint framebuffer = state.screenFramebuffer;
  int width = GraphicsContext::Current()->ScreenWidth();
  int height = GraphicsContext::Current()->ScreenHeight();
  if (target) {
    // Must come before framebuffer_ is read, which is 0 until Create has run.
    target->Create();
    target->MarkChanged();  // about to be drawn into
    framebuffer = target->framebuffer_;
    width = target->Width();
    height = target->Height();
  }
  // The state shares ownership, so an active target outlives the caller's own pointer.
  state.activeTarget = std::move(target);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return CurrentState().activeTarget; }

RectInt ActiveTargetRect() {
  ContextState& state = CurrentState();
  if (state.activeTarget) return {0, 0, state.activeTarget->Width(), state.activeTarget->Height()};
  return {0, 0, GraphicsContext::Current()->ScreenWidth(), GraphicsContext::Current()->ScreenHeight()};
}

}  // namespace Platform::Render
