// The small record that describes one project apart from its contents: its
// reference name (the key of its files in the local store and of the level
// in the cloud), display name, kind, genre, keyword flags, contest,
// description, the two thumbnails, the date of its last save and the editor
// camera. Stored as a JSON document plus the two thumbnail JPEGs back to
// back. Main thread only: saving and loading make and encode textures.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/BinaryCollection.h"
#include "foundation/ISerializable.h"
#include "level/ProjectType.h"
#include "platform/render/Texture2D.h"
#include "shell/utility/IProjectMetaDataRecord.h"
#include "shell/utility/UtilityDate.h"
#include "shell/utility/UtilityEditorCameraData.h"
#include "foundation/TypeName.h"

namespace TambleEngine {

class ProjectMetaData : public GraphicalInterface::Utility::IProjectMetaDataRecord {
public:
  using ProjectType = Play::ProjectType;
  enum class Genre : std::int32_t { Platformer = 0, Racing = 1 };
  enum class KeywordFlag : std::uint32_t {
    None = 0,
    IntroEditorTutorial = 1,
    HasClassicMapObject = 2,
    HasTemplateImage = 4,
  };
  using Texture = std::shared_ptr<Platform::Render::Texture2D>;
  using Date = GraphicalInterface::Utility::Date;
  using CameraData = GraphicalInterface::Utility::EditorCameraData;
  // The wall clock a save stamps its date from.
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr const char* className = ::TambleEngine::Utility::TypeName<::TambleEngine::ProjectMetaData>();
  static constexpr const char* defaultProjectName = "My Project";
  static constexpr const char* firstProjectName = "Your First Project";
  static const std::vector<std::string> invalidProjectNames;

  // The defaults, with a fresh copy of the default project thumbnail.
  ProjectMetaData();
  // The defaults (no local thumbnail yet), then the stored pair. JSON that
  // does not parse or a "genre" that names no genre throws
  // std::invalid_argument; a member of the wrong type throws the JSON
  // library's error.
  ProjectMetaData(std::string_view json, std::span<const std::uint8_t> bytes);
  ~ProjectMetaData() override = default;
  ProjectMetaData(const ProjectMetaData&) = delete;
  ProjectMetaData& operator=(const ProjectMetaData&) = delete;

  // The stored pair: the document's text and the thumbnails' bytes.
  void Save(std::string& json, std::vector<std::uint8_t>& bytes);

  // The flag is not consulted: the date and the camera are always written
  // and read with Edit.
  virtual Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag);
  virtual void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag);

  std::uint32_t Keyword() const { return keyword; }
  void Keyword(std::uint32_t value) { keyword = value; }
  // Made as 9999-12-31 24:59 (never saved) on first read when none is held.
  Date& LastEditedDate();
  void LastEditedDate(std::unique_ptr<Date> value) { lastEditedDate = std::move(value); }
  // Made at (0, 0, 0) with an unset size on first read when none is held.
  CameraData& EditorCameraData();

  // What the UI utility's project-list orders read.
  std::string ProjectName() const override { return name; }
  Date ProjectLastEditedDate() const override { return lastEditedDate ? *lastEditedDate : Date(); }
  void EditorCameraData(std::unique_ptr<CameraData> value) { editorCameraData = std::move(value); }

  // Every bit of flags is set in the keyword; None is always contained.
  bool ContainsKeyword(KeywordFlag flags) const;
  bool ContainsKeyword(std::uint32_t flags) const { return (keyword & flags) == flags; }
  // False for either default name in any case: a published project must
  // not keep one.
  static bool IsValidProjectName(std::string_view candidate);

  const std::string& GetAppVersion() const { return appVersion; }
  void SetAppVersion(std::string value) { appVersion = std::move(value); }
  ProjectType GetProjectType() const { return projectType; }
  void SetProjectType(ProjectType value) { projectType = value; }
  Genre GetProjectGenre() const { return genre; }
  void SetProjectGenre(Genre value) { genre = value; }

  // "0", "1", "Platformer" or "Racing"; anything else gives false.
  static bool ParseGenre(std::string_view text, Genre& parsed);
  // Replaces the wall clock (tests); an empty function restores the system's.
  static void SetClock(Clock clock);

  std::string referenceName;
  std::int32_t eventID = 1;
  std::string name = defaultProjectName;
  std::string levelDescription;
  // Shared with the project cards that show them.
  Texture localThumbnail;
  Texture publishedThumbnail;
  bool visible = true;
  ProjectType projectType = ProjectType::CLASSIC;
  Genre genre = Genre::Platformer;
  std::string appVersion;
  std::uint32_t keyword = 0;

private:
  // The JPEG a thumbnail was loaded from or last encoded to, with the texture
  // and the digest of its pixels at that moment: while both still match, a
  // save writes these bytes again instead of re-encoding, so the picture does
  // not lose quality save after save.
  struct StoredThumbnail {
    std::weak_ptr<Platform::Render::Texture2D> texture;
    bool isDefault = false;
    std::string digest;
    Json value;
    std::vector<std::uint8_t> jpeg;
  };

  Json WriteThumbnail(const Texture& texture, bool isDefault, StoredThumbnail& stored, BinaryCollection& collection);
  Texture ReadThumbnail(const Json& token, StoredThumbnail& stored, BinaryCollection& collection);

  std::unique_ptr<CameraData> editorCameraData;
  std::unique_ptr<Date> lastEditedDate;
  StoredThumbnail storedLocal;
  StoredThumbnail storedPublished;
};

}  // namespace TambleEngine
