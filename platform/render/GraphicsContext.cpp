/*
 * Creates or adopts a GL ES 3 context, sets its starting state and tracks it through one static
 * pointer, which CurrentState and IsLive consult. Both factories check that no context is live
 * before the shared constructor registers the new one. An off-screen context owns its EGL objects
 * and a framebuffer that serves as the screen; an adopted one owns neither and draws its screen
 * into framebuffer 0. Teardown goes in order: renderer state, screen buffer, live pointer, then
 * EGL.
 */
#include "platform/render/GraphicsContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <atomic>
#include <stdexcept>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/internal/ContextState.h"

namespace Platform::Render {
namespace {

GraphicsContext*& LiveContext() {
  static GraphicsContext* live = nullptr;
  return live;
}

// Shared by the whole process and incremented before use, so the first context gets generation 1
// and the next one 2.
std::atomic<std::uint64_t>& GenerationCounter() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("Platform.Render.GraphicsContext: " + what);
}

}  // namespace

// Owns the EGL handles. Each is stored as soon as it exists, so the destructor can also clean up
// after an attempt that failed halfway.
struct GraphicsContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;

  ~Egl() {
    if (display == EGL_NO_DISPLAY) return;
    // EGL puts off destroying a context that is still current, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
  }

  // Mesa's surfaceless platform needs no display server and no config.
  bool TrySurfaceless() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return false;
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
      // Reset so that the destructor does not terminate a display that failed to initialize.
      display = EGL_NO_DISPLAY;
      return false;
    }
    return MakeContext(EGL_NO_CONFIG_KHR);
  }

  // Any other EGL: a 1x1 pbuffer keeps the context current; drawing still
  // goes to our own framebuffer.
  bool TryPbuffer() {
    display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
      display = EGL_NO_DISPLAY;
      return false;
    }
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no matching config, so the count is tested too.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0) return false;
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, size);
    return surface != EGL_NO_SURFACE && MakeContext(config);
  }

  bool MakeContext(EGLConfig config) {
    // The bound API decides what kind of context eglCreateContext makes. The surface must already
    // be set; it stays EGL_NO_SURFACE on the surfaceless path.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, surface, surface, context);
  }
};

ContextState& CurrentState() {
  GraphicsContext* context = GraphicsContext::Current();
  if (!context) throw std::logic_error("Platform.Render: no graphics context is live.");
  return context->State();
}

// Expects a current GL context. Sizes below 1 become 1, and screenFramebuffer_ stays 0 unless a
// screen buffer is made. The GL settings are written out because an adopted context may arrive
// with others.
GraphicsContext::GraphicsContext(bool offscreen, int width, int height, std::unique_ptr<Egl> egl)
    : offscreen_(offscreen),
      width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      generation_(++GenerationCounter()),
      egl_(std::move(egl)),
      state_(std::make_unique<ContextState>()) {
  LiveContext() = this;
  if (offscreen_) CreateScreenBuffer();
  state_->screenFramebuffer = screenFramebuffer_;
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOffscreen(int width, int height) {
  if (LiveContext()) Fail("a graphics context is already live.");
  auto egl = std::make_unique<Egl>();
  if (!egl->TrySurfaceless()) {
    egl = std::make_unique<Egl>();
    if (!egl->TryPbuffer()) Fail("unable to create an off-screen GL ES 3 context.");
  }
  return std::unique_ptr<GraphicsContext>(new GraphicsContext(true, width, height, std::move(egl)));
}

std::unique_ptr<GraphicsContext> GraphicsContext::AdoptCurrent(int width, int height) {
  if (LiveContext()) Fail("a graphics context is already live.");
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) Fail("no GL context is current.");
  // A string such as "OpenGL ES 3.2" passes, while "OpenGL ES 2.0" or a desktop version is turned
  // down.
  if (std::string(version).find("OpenGL ES 3") == std::string::npos) {
    Fail(std::string("the current context is not GL ES 3 (") + version + ").");
  }
  return std::unique_ptr<GraphicsContext>(new GraphicsContext(false, width, height, nullptr));
}

GraphicsContext::~GraphicsContext() {
  // GL objects go while the context is still current. The active target is
  // let go first: releasing it looks at this state.
  state_->activeTarget.reset();
  state_.reset();
  DeleteScreenBuffer();
  // Cleared only now, so that IsLive still answers true for this generation while the state's
  // objects are released.
  LiveContext() = nullptr;
  egl_.reset();
}

GraphicsContext* GraphicsContext::Current() { return LiveContext(); }

std::uint64_t GraphicsContext::ScreenRevision() const { return state_->screenRevision; }

// No active target means the screen, which has no texture to mark and so counts its changes in the
// state.
void NoteTargetChanged(ContextState& state) {
  if (state.activeTarget) {
    state.activeTarget->MarkChanged();
  } else {
    ++state.screenRevision;
  }
}

bool GraphicsContext::IsLive(std::uint64_t generation) {
  const GraphicsContext* live = LiveContext();
  return live && live->generation_ == generation;
}

// Leaves the new framebuffer bound and cleared to opaque black. Depth and stencil share one
// renderbuffer, attached through the combined attachment point.
void GraphicsContext::CreateScreenBuffer() {
  glGenRenderbuffers(1, &screenColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenRenderbuffers(1, &screenDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glGenFramebuffers(1, &screenFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Fail("off-screen back buffer incomplete.");
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsContext::DeleteScreenBuffer() {
  if (screenFramebuffer_) glDeleteFramebuffers(1, &screenFramebuffer_);
  if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
  if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
  // Zeroed names make a second call do nothing; an adopted context holds only zeros, so its
  // default framebuffer is left alone.
  screenFramebuffer_ = screenColor_ = screenDepth_ = 0;
}

void GraphicsContext::SetScreenSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  // Counts even when the size is the same, as an off-screen buffer is rebuilt and loses its
  // picture either way.
  ++state_->screenRevision;
  if (offscreen_) {
    DeleteScreenBuffer();
    CreateScreenBuffer();
    // The new framebuffer may have a different GL name, so the state's copy must follow.
    state_->screenFramebuffer = screenFramebuffer_;
  }
  if (!state_->activeTarget) {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    glViewport(0, 0, width_, height_);
  }
}

std::string GraphicsContext::Description() const {
  // glGetString may return null, which std::string cannot take; with both missing the result reads
  // "? (?)".
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " (" + (version ? version : "?") + ")";
}

}  // namespace Platform::Render
