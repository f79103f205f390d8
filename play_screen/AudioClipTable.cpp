/*
 * Lists the game's sounds by name and loads their WAV files into the dictionary that
 * AudioManager's types describe. Load goes through the rows of Entries, copies each row's volume
 * and order flag into the holder of that name, and adds a clip for each file it can load. A file
 * that fails to load costs a warning and its clip, not the rest of the table.
 */
#include "play_screen/AudioClipTable.h"

#include "foundation/Debug.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Application.h"

namespace TambleEngine::GraphicalInterface::AudioClipTable {

const std::vector<Entry>& Entries() {
  // Built on the first call and shared by later ones. Rows that stop early leave the remaining
  // fields to Entry's own defaults.
  static const std::vector<Entry> entries = {
      {"Music_MainMenu", {"music_mainmenu"}, 0.6f, false},
      {"Music_PlayScene", {"music_playscene"}, 0.5f, false},
      {"Player_Die", {"player_die"}},
      {"Player_Win", {"player_win"}},
      {"Player_Land", {"player_land_01", "player_land_02"}, 0.6f},
      {"Player_Jump_Ground", {"player_jump_ground_01", "player_jump_ground_02"}, 0.7f},
      {"Player_Jump_Air", {"player_jump_air"}, 0.7f},
      {"Level_Won", {"level_won"}},
      {"Level_Collectible", {"level_collectible"}, 0.8f},
      {"Countdown_Object", {"countdown_object"}},
      {"Gameplay_Cannon_Explosion", {"gameplay_cannon_explosion"}, 0.8f},
      {"GroundChaser_Hit_VO", {"groundchaser_hit_vo"}},
      {"Text_Bubble_01", {"text_bubble_01"}, 0.6f},
      {"UI_Click", {"ui_click"}},
      {"UI_Next_Page", {"ui_next_page"}, 0.7f},
      {"UI_Pop", {"ui_pop"}, 0.8f},
      {"UI_Shelf_Out", {"ui_shelf_out"}, 0.7f},
      {"UI_Project_Delete", {"ui_project_delete"}},
      {"UI_ColorSample_Drop", {"ui_colorsample_drop"}},
      {"UI_ColorSample_SuckIn", {"ui_colorsample_suckin"}},
      {"UI_RankUp_Confetti_FANFARE", {"ui_rankup_confetti_fanfare"}},
      {"UI_Rewards_Base_Move_UP", {"ui_rewards_base_move_up"}, 0.8f},
      {"UI_Rewards_Base_Move_DOWN", {"ui_rewards_base_move_down"}, 0.8f},
      {"Editor_Delete_Instance", {"editor_delete_instance"}},
      {"Editor_Shelf_Open", {"editor_shelf_open"}, 0.8f},
      {"Editor_Shelf_Close", {"editor_shelf_close"}, 0.8f},
      {"Editor_Shelf_Drag", {"editor_shelf_drag"}, 0.6f},
      {"Editor_Shelf_Place", {"editor_shelf_place"}, 0.8f},
  };
  return entries;
}

AudioManager::ClipDict Load() {
  const auto folder = Platform::Engine::Application::StreamingAssetsPath() / "audio";
  AudioManager::ClipDict table;
  for (const Entry& entry : Entries()) {
    // The holder is made before any file is read, so a name whose files all fail is still in the
    // table, with a volume but no clips.
    AudioManager::ClipListHolder& list = table[entry.name];
    list.volume = entry.volume;
    list.randomOrder = entry.randomOrder;
    for (const char* file : entry.files) {
      // File names are listed without folder or extension: player_land_01 is read from
      // audio/player_land_01.wav.
      auto clip = Platform::Audio::AudioClip::LoadWav(folder / (std::string(file) + ".wav"));
      if (!clip) {
        Debug::LogWarning(std::string("AudioClipTable: missing sound ") + file + ".wav");
        continue;
      }
      // The name must be set before the move below, which gives the clip away to the list.
      clip->SetName(file);
      list.clips.push_back(std::move(clip));
    }
  }
  return table;
}

}  // namespace TambleEngine::GraphicalInterface::AudioClipTable
