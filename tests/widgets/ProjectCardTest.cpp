// The project card: the last-edit text, the published look with its counts
// or placeholder, the hidden published information, the slot looks and
// their locked highlight, the contest mark and a late icon.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/support/LogCapture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "widgets/ProjectMetaDataInterface.h"
#include "widgets/support/ShelfFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Slot = ProjectMetaDataInterface::SlotType;
using Platform::UI::Color;

// By default the project has a name and a thumbnail but no date, so a test that wants an edit time
// sets one itself.
struct Project final : ProjectMetaDataView {
  const std::string& GetName() const override { return name; }
  const std::string& GetReferenceName() const override { return ref; }
  std::optional<Utility::Date> LastEditedDate() const override { return date; }
  std::shared_ptr<Platform::Render::Texture2D> LocalThumbnail() const override { return thumbnail; }
  std::string name = "Park";
  std::string ref = "park";
  std::optional<Utility::Date> date;
  std::shared_ptr<Platform::Render::Texture2D> thumbnail = std::make_shared<Platform::Render::Texture2D>(8, 6);
};

// The icon request is not answered but kept in pending, so the test decides when, and in which
// order, the icons arrive. The member is mutable because the request is a const method.
struct Contest final : ContestEventView {
  const std::string& GetName() const override { return name; }
  void FetchSmallIcon(TextureCallback callback) const override { pending = std::move(callback); }
  std::string name = "Spring";
  mutable TextureCallback pending;
};

// The tests drive a card through its setters and then read its child objects directly: On tells
// whether one is active, Count reads the number under a holder, and Tint gives the colour of the
// one tinted image.
class ProjectCardTest : public ShelfFixture {
protected:
  // Every reference the card uses is wired by hand to a new child object. With complete set to
  // false, the name and the thumbnail stay unassigned, which is the case the error report is
  // tested with.
  ProjectMetaDataInterface& MakeCard(bool complete = true) {
    SceneObject& node = RectTransform::CreateObject("Project", &caller->GetSceneObject()).GetSceneObject();
    ProjectMetaDataInterface& card = node.AddComponent<ProjectMetaDataInterface>();
    const auto child = [&](const std::string& name) -> SceneObject& {
      return RectTransform::CreateObject(name, &node).GetSceneObject();
    };
    if (complete) {
      card.projectNameText = &child("Name").AddComponent<Platform::UI::Label>();
      card.projectThumbnailImage = &child("Thumb").AddComponent<Platform::UI::Image>();
    }
    card.lastTimeEditedText = &child("Edited").AddComponent<Platform::UI::Label>();
    card.publishIcon = &child("Published").AddComponent<Platform::UI::Image>();
    // The loop goes over pointers to the card's own handles, so the assignment at its end reaches
    // the card and not a copy. The label sits below the holder, where Count looks for it.
    for (auto* holder : {&card.nrLikesHolder, &card.nrPlaysHolder}) {
      SceneObject& made = child("Holder");
      RectTransform::CreateObject("Text", &made).GetSceneObject().AddComponent<Platform::UI::Label>();
      *holder = &made;
    }
    card.preFetchedStatsHolder = &child("Placeholder");
    auto& tinted = child("Tinted").AddComponent<Platform::UI::Image>();
    // The same image is in the list of all graphics and in the list of those that change colour,
    // so Tint sees what the published look does to it.
    card.AllGraphicImages().emplace_back(&tinted);
    card.colorChangeImages.push_back(&tinted);
    card.normalSlotGraphics = &child("Normal");
    card.emptySlotGraphics = &child("Empty");
    card.promptBuySlotGraphics = &child("Buy");
    card.recentlyPublishedIndications.push_back(&child("Ping"));
    card.LockedArray() =
        std::vector<Platform::Engine::Handle<RectTransform>>{&RectTransform::CreateObject("Lock", &node)};
    card.eventNameText = &child("EventName").AddComponent<Platform::UI::Label>();
    card.eventIcon = &child("EventIcon").AddComponent<Platform::UI::RawImage>();
    // Start-up comes last, so that the card finds all its references in place.
    StartUpAll(node);
    return card;
  }
  static bool On(const Platform::Engine::Handle<SceneObject>& object) { return object->ActiveSelf(); }
  static std::string Count(const Platform::Engine::Handle<SceneObject>& holder) {
    return holder->GetComponentInChildren<Platform::UI::Label>(true)->Text();
  }
  static Color Tint(ProjectMetaDataInterface& card) { return card.colorChangeImages[0]->GetColor(); }
};

// The single-digit values show the padding: month 3, day 7, hour 9 and minute 5 must come out as
// "03-07 09:05".
TEST_F(ProjectCardTest, TheLastEditIsWrittenYearMonthDayHourMinute) {
  auto project = std::make_shared<Project>();
  project->date = Utility::Date();
  project->date->year = 2024;
  project->date->month = 3;
  project->date->day = 7;
  project->date->hour = 9;
  project->date->minute = 5;
  ProjectMetaDataInterface& card = MakeCard();
  card.Set(project, Slot::Normal);
  EXPECT_EQ(card.lastTimeEditedText->Text(), "2024-03-07 09:05");
  EXPECT_EQ(card.projectNameText->Text(), "Park");
  ASSERT_NE(card.projectThumbnailImage->GetSprite(), nullptr);
  // The sprite must wrap the very texture the project handed over, not a copy, so the pointers are
  // compared.
  EXPECT_EQ(card.projectThumbnailImage->GetSprite()->texture, project->thumbnail);
}

// Placeholder and counts exclude each other: the placeholder stands in from the moment the project
// is published until SetLikesAndPlays delivers the numbers, here 7 and 31.
TEST_F(ProjectCardTest, APublishedProjectShowsThePlaceholderUntilItsCountsArrive) {
  ProjectMetaDataInterface& card = MakeCard();
  card.Set(std::make_shared<Project>(), Slot::Normal);
  card.SetDisplayPublishedInfo(true);
  card.SetPublished(true);
  EXPECT_TRUE(card.publishIcon->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(On(card.preFetchedStatsHolder));
  EXPECT_FALSE(On(card.nrLikesHolder));
  EXPECT_EQ(Tint(card), ProjectMetaDataInterface::defaultPublishedColor);

  card.SetLikesAndPlays(7, 31);
  EXPECT_FALSE(On(card.preFetchedStatsHolder));
  EXPECT_TRUE(On(card.nrLikesHolder));
  EXPECT_EQ(Count(card.nrLikesHolder), "7");
  EXPECT_EQ(Count(card.nrPlaysHolder), "31");

  card.PingPublishedProject();
  EXPECT_TRUE(On(card.recentlyPublishedIndications[0]));
  // The mark for a recent publication lasts only until the next UI update.
  card.UpdateUI();
  EXPECT_FALSE(On(card.recentlyPublishedIndications[0]));
}

// The switch for published information hides the icon, the placeholder and even counts that have
// arrived, but the tint follows the published state alone. It returns to white only when the
// project is no longer published.
TEST_F(ProjectCardTest, WithoutPublishedInformationAPublishedProjectLooksUnpublishedButForItsTint) {
  ProjectMetaDataInterface& card = MakeCard();
  card.Set(std::make_shared<Project>(), Slot::Normal);
  card.SetDisplayPublishedInfo(false);
  card.SetPublished(true);
  card.SetLikesAndPlays(1, 2);
  EXPECT_FALSE(card.publishIcon->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(On(card.preFetchedStatsHolder));
  EXPECT_FALSE(On(card.nrLikesHolder));
  EXPECT_EQ(Tint(card), ProjectMetaDataInterface::defaultPublishedColor);
  card.SetPublished(false);
  EXPECT_EQ(Tint(card), Color::White());
}

// The two locked slot types share the look of their unlocked partners and differ only in the
// highlight, so each look appears with both values except the normal one, which is never locked
// here.
TEST_F(ProjectCardTest, SlotLooksAndTheirLockedHighlight) {
  struct Case {
    Slot slot;
    bool normal, empty, buy, locked;
  };
  for (const Case& c :
       {Case{Slot::Normal, true, false, false, false}, Case{Slot::EmptySlot, false, true, false, false},
        Case{Slot::EmptyButLockedSlot, false, true, false, true}, Case{Slot::PromptBuySlot, false, false, true, false},
        Case{Slot::PromptBuyButLockedSlot, false, false, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.slot));
    // A new card for each case keeps the look of one slot from carrying over into the next.
    ProjectMetaDataInterface& card = MakeCard();
    // No project is passed, so the look must follow from the slot type alone.
    card.Set(nullptr, c.slot);
    EXPECT_EQ(On(card.normalSlotGraphics), c.normal);
    EXPECT_EQ(On(card.emptySlotGraphics), c.empty);
    EXPECT_EQ(On(card.promptBuySlotGraphics), c.buy);
    EXPECT_EQ(card.GetHighlightLocked(), c.locked);
  }
}

// The card lacks two references but still has to get through Set without using them. The project
// has no date, so the edit text is expected to be empty.
TEST_F(ProjectCardTest, AMissingNameOrThumbnailIsReportedAndTheCardGoesOn) {
  TestSupport::LogCapture logged;
  ProjectMetaDataInterface& card = MakeCard(false);
  card.Set(std::make_shared<Project>(), Slot::Normal);
  EXPECT_TRUE(logged.Contains("TambleEngine.GraphicalInterface.ProjectMetaDataInterface: Unassigned variables.",
                              TambleEngine::Debug::LogType::Error));
  EXPECT_EQ(card.lastTimeEditedText->Text(), "");
}

// Both contests are set before either icon has arrived, so two requests are open at once and only
// the answer to the second may be used.
TEST_F(ProjectCardTest, TheContestMarkShowsItsNameAndOnlyTheLatestContestsIcon) {
  ProjectMetaDataInterface& card = MakeCard();
  card.Set(std::make_shared<Project>(), Slot::Normal);
  auto first = std::make_shared<Contest>();
  auto second = std::make_shared<Contest>();
  second->name = "<i>Summer</i>";
  card.SetEvent(first);
  card.SetEvent(second);
  EXPECT_EQ(card.eventNameText->Text(), "<i>Summer</i>");
  // With rich text off, the tags in the name are shown as typed and do not turn it italic.
  EXPECT_FALSE(card.eventNameText->RichTextEnabled());
  EXPECT_FALSE(card.eventIcon->GetSceneObject().ActiveSelf());
  auto oldIcon = std::make_shared<Platform::Render::Texture2D>(4, 4);
  auto icon = std::make_shared<Platform::Render::Texture2D>(8, 4);
  // The first contest answers although it has been replaced. The card must recognise the answer as
  // outdated, or the mark would pair one contest's name with another's icon.
  first->pending(oldIcon);
  EXPECT_FALSE(card.eventIcon->GetSceneObject().ActiveSelf());
  second->pending(icon);
  EXPECT_TRUE(card.eventIcon->GetSceneObject().ActiveSelf());
  EXPECT_EQ(card.eventIcon->GetTexture(), icon);
  // Taking the contest away hides the name and also the icon that had already arrived.
  card.SetEvent(nullptr);
  EXPECT_FALSE(card.eventNameText->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(card.eventIcon->GetSceneObject().ActiveSelf());
}

}  // namespace
