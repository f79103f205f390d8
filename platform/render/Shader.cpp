/*
 * Turns shader text into linked GL programs. Find looks in the context's cache, then reads the
 * file and hands its text to FromSource, where ShaderParser splits it line by line into shared
 * text, passes and defaults. Program compiles all passes for a keyword set and keeps the result in
 * variants_, failures included; CollectUniforms notes uniform locations and sampler units for the
 * drawing code. generation_ ties the programs to one GL context: when it changes, Program empties
 * variants_, so pointers it returned earlier must not be kept across contexts.
 */
#include "platform/render/Shader.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/internal/ContextState.h"
#include "platform/render/internal/ShaderProgram.h"

namespace Platform::Render {
namespace {

// The file itself is depth 0, so a chain may go eight includes deep; the limit also ends a file
// that includes itself.
constexpr int kMaxIncludeDepth = 8;

// Shader names come from code, but they still become file paths: only plain
// relative names under the shader folder are looked up.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Runs while start equals the size too, so that a trailing slash is caught: for "a/" the second
  // part starts at 2, is empty and fails.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::filesystem::path ShaderFolder() { return Platform::Engine::Application::StreamingAssetsPath() / "shaders"; }

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool StartsWithWord(std::string_view line, std::string_view word, std::string_view& rest) {
  if (line.substr(0, word.size()) != word) return false;
  rest = line.substr(word.size());
  // The word must end here: "#pass Main" matches with rest "Main", "#passes" does not.
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return false;
  rest = Trim(rest);
  return true;
}

bool IsIdentifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool ParseBlend(std::string_view word, BlendMode& mode) {
  static const std::pair<std::string_view, BlendMode> kModes[] = {
      {"off", BlendMode::Off},           {"alpha", BlendMode::Alpha},       {"premultiplied", BlendMode::Premultiplied},
      {"additive", BlendMode::Additive}, {"multiply", BlendMode::Multiply}, {"min", BlendMode::Min},
  };
  for (const auto& [name, value] : kModes) {
    if (word == name) {
      mode = value;
      return true;
    }
  }
  return false;
}

// Returns 0 on failure, which is never a valid shader name, and adds the driver's message, cut at
// 2047 characters, to log.
unsigned CompileStage(unsigned type, const std::string& text, std::string& log) {
  const unsigned shader = glCreateShader(type);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    log += (type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(buffer);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

void CollectUniforms(ShaderProgram& program) {
  GLint count = 0;
  glGetProgramiv(program.program, GL_ACTIVE_UNIFORMS, &count);
  // glUniform1i below writes to the program in use, so this one has to be bound; it stays bound
  // afterwards.
  glUseProgram(program.program);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    UniformSlot slot;
    slot.name = name;
    // GL reports an array as "_Weights[0]"; it is stored as "_Weights", while its location is
    // asked for with the full name.
    if (slot.name.size() > 3 && slot.name.ends_with("[0]")) slot.name.resize(slot.name.size() - 3);
    slot.location = glGetUniformLocation(program.program, name);
    slot.type = type;
    slot.size = size;
    if (slot.name == "_ObjectToWorld") {
      program.objectToWorld = slot.location;
      continue;
    }
    if (slot.name == "_MatrixVP") {
      program.matrixVP = slot.location;
      continue;
    }
    if (type == GL_SAMPLER_2D) {
      // Units are handed out in the order GL lists the samplers, 0, 1 and so on, and written into
      // the program here.
      slot.textureUnit = unit++;
      glUniform1i(slot.location, slot.textureUnit);
    }
    program.uniforms.push_back(std::move(slot));
  }
}

}  // namespace

// Splits a shader file into the shared text, the passes and the defaults.
struct ShaderParser {
  std::string shared;
  std::vector<Shader::Pass> passes;
  MaterialPropertyBlock defaults;
  std::vector<std::string> blackTextures;
  BlendMode sharedBlend = BlendMode::Off;
  bool sharedBlendSet = false;
  std::string error;

  void Parse(std::string_view text, int depth) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      Line(text.substr(start, end - start), depth);
      start = end + 1;
    }
  }

  std::string& Target() { return passes.empty() ? shared : passes.back().source; }

  void Line(std::string_view raw, int depth) {
    const std::string_view line = Trim(raw);
    std::string_view rest;
    if (StartsWithWord(line, "#pass", rest)) {
      Shader::Pass pass;
      pass.name = std::string(rest);
      // A pass starts from the shared blend; a blend line further down replaces it for this pass
      // alone.
      pass.blend = sharedBlend;
      passes.push_back(std::move(pass));
      return;
    }
    if (StartsWithWord(line, "#include", rest)) {
      Include(rest, depth);
      return;
    }
    if (StartsWithWord(line, "#pragma", rest)) {
      std::string_view argument;
      if (StartsWithWord(rest, "blend", argument)) {
        BlendMode mode = BlendMode::Off;
        if (!ParseBlend(argument, mode)) {
          error += "unknown blend mode '" + std::string(argument) + "'\n";
        } else if (passes.empty()) {
          sharedBlend = mode;
          sharedBlendSet = true;
        } else {
          passes.back().blend = mode;
        }
        return;
      }
      if (StartsWithWord(rest, "default", argument)) {
        Default(argument);
        return;
      }
    }
    Target().append(raw).append("\n");
  }

  void Include(std::string_view quoted, int depth) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
      error += "bad #include " + std::string(quoted) + "\n";
      return;
    }
    const std::string_view name = quoted.substr(1, quoted.size() - 2);
    std::string text;
    if (depth >= kMaxIncludeDepth || !IsPlainName(name) || !ReadFile(ShaderFolder() / name, text)) {
      error += "unable to include " + std::string(name) + "\n";
      return;
    }
    Parse(text, depth + 1);
  }

  void Default(std::string_view argument) {
    std::istringstream in{std::string(argument)};
    std::string name;
    in >> name;
    std::string first;
    in >> first;
    if (first == "white" || first == "black") {
      if (first == "black") blackTextures.push_back(name);
      return;
    }
    float values[4] = {0, 0, 0, 0};
    int count = 0;
    try {
      // word is cleared first because >> leaves it as it was once the text has ended; the last
      // number would otherwise repeat. "1 0.5" gives count 2 and the vector (1, 0.5, 0, 0).
      for (std::string word = first; !word.empty() && count < 4; word.clear(), in >> word) {
        values[count++] = std::stof(word);
      }
    } catch (const std::exception&) {
      error += "bad default for " + name + "\n";
      return;
    }
    if (count == 1) {
      defaults.SetFloat(name, values[0]);
    } else {
      defaults.SetVector(name, {values[0], values[1], values[2], values[3]});
    }
  }
};

Shader::Shader(std::string name, std::string shared, std::vector<Pass> passes, MaterialPropertyBlock defaults)
    : name_(std::move(name)),
      shared_(std::move(shared)),
      passes_(std::move(passes)),
      defaults_(std::move(defaults)) {
  if (GraphicsContext* context = GraphicsContext::Current()) generation_ = context->Generation();
}

Shader::~Shader() {
  // Program names of an ended context may since belong to other objects in a new one, so they are
  // not deleted.
  if (!GraphicsContext::IsLive(generation_)) return;
  for (auto& [key, programs] : variants_) {
    for (auto& program : programs) {
      if (program && program->program) glDeleteProgram(program->program);
    }
  }
}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string_view text) {
  ShaderParser parser;
  parser.Parse(text, 0);
  // Without #pass the whole text becomes the one pass; shared is emptied, or Program would join
  // the same text in twice.
  if (parser.passes.empty()) {
    Pass pass;
    pass.blend = parser.sharedBlend;
    pass.source = std::move(parser.shared);
    parser.shared.clear();
    parser.passes.push_back(std::move(pass));
  }
  std::shared_ptr<Shader> shader(
      new Shader(std::move(name), std::move(parser.shared), std::move(parser.passes), std::move(parser.defaults)));
  shader->blackTextures_ = std::move(parser.blackTextures);
  shader->errorLog_ = parser.error;
  if (!parser.error.empty()) shader->supported_ = false;
  // Building the plain variant tells whether this device runs the shader.
  for (int pass = 0; pass < shader->PassCount(); ++pass) {
    // The first call builds every pass, the later ones read the cache. With no current context
    // Program returns null, and the shader counts as unsupported.
    if (!shader->Program(pass, {})) shader->supported_ = false;
  }
  return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  ContextState& state = CurrentState();
  if (auto found = state.shaders.find(name); found != state.shaders.end()) return found->second;
  if (!IsPlainName(name)) return nullptr;
  std::string text;
  // A missing file is not remembered, so each further Find tries the disk again.
  if (!ReadFile(ShaderFolder() / (std::string(name) + ".glsl"), text)) return nullptr;
  auto shader = FromSource(std::string(name), text);
  if (!shader->IsSupported()) {
    std::fprintf(stderr, "Platform.Render.Shader: %s does not build:\n%s\n", shader->Name().c_str(),
                 shader->ErrorLog().c_str());
  }
  // Cached even when it does not build, so the message above is printed once, not at each lookup.
  state.shaders.emplace(std::string(name), shader);
  return shader;
}

const ShaderProgram* Shader::Program(int pass, const std::vector<std::string>& keywords) {
  if (pass < 0 || pass >= PassCount()) return nullptr;
  const GraphicsContext* context = GraphicsContext::Current();
  if (!context) return nullptr;
  if (context->Generation() != generation_) {
    // Programs of a context that ended are gone with it; build anew.
    variants_.clear();
    generation_ = context->Generation();
  }
  // The order of keywords counts: {"A", "B"} gives "A B ", and the reverse order would build a
  // second set of the same programs.
  std::string key;
  for (const auto& keyword : keywords) key += keyword + " ";
  auto [entry, inserted] = variants_.try_emplace(key);
  if (!inserted) {
    // There is one entry per pass, as the first request builds them all; a failed pass is kept
    // with program 0, so it returns null here without compiling again.
    const auto& program = entry->second[pass];
    return program && program->program ? program.get() : nullptr;
  }

  std::string defines;
  for (const auto& keyword : keywords) {
    if (IsIdentifier(keyword)) defines += "#define " + keyword + " 1\n";
  }
  for (const Pass& each : passes_) {
    auto program = std::make_unique<ShaderProgram>();
    program->blend = each.blend;
    std::string log;
    // GLSL ES wants #version on the first line, so it goes in front of body below. The defines
    // come ahead of the shared text and the pass, which can then test them.
    const std::string body = defines + "precision highp float;\nprecision highp int;\n" + shared_ + each.source;
    const unsigned vertex = CompileStage(GL_VERTEX_SHADER, "#version 300 es\n#define VERTEX 1\n" + body, log);
    const unsigned fragment = CompileStage(GL_FRAGMENT_SHADER, "#version 300 es\n#define FRAGMENT 1\n" + body, log);
    if (vertex && fragment) {
      const unsigned id = glCreateProgram();
      glAttachShader(id, vertex);
      glAttachShader(id, fragment);
      glLinkProgram(id);
      GLint linked = 0;
      glGetProgramiv(id, GL_LINK_STATUS, &linked);
      if (linked) {
        program->program = id;
        CollectUniforms(*program);
      } else {
        char buffer[2048] = {};
        glGetProgramInfoLog(id, sizeof buffer, nullptr, buffer);
        log += "link: " + std::string(buffer);
        glDeleteProgram(id);
      }
    }
    // A shader attached to a linked program is just marked here and goes with the program. If only
    // one stage compiled, this frees it at once.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    // each refers into passes_, so the subtraction gives the pass index, as in "pass 1 [A ]: ".
    if (!log.empty()) errorLog_ += "pass " + std::to_string(&each - passes_.data()) + " [" + key + "]: " + log;
    entry->second.push_back(std::move(program));
  }
  const auto& program = entry->second[pass];
  return program->program ? program.get() : nullptr;
}

}  // namespace Platform::Render
