/*
 * Supplies the value and name tables that TagItemFlags::ToString walks to turn a flag value into
 * text. Each enumeration has one constant table, handed out as a span by its own specialisation of
 * Members, so the span stays valid for the whole program. ToString prints names in table order,
 * which makes the order of the rows part of the text it returns.
 */
#include "engine_objects/TagItemFlags.h"

namespace TambleEngine::Play {
namespace {

using TAG = TagItemFlags::TAG;
using Member = TagItemFlags::Member;

constexpr std::int32_t V(TAG tag) { return static_cast<std::int32_t>(tag); }
constexpr std::int32_t V(TagItemFlags::SelectionType type) { return static_cast<std::int32_t>(type); }

// Ascending as unsigned: ALL after LockScale, Ground last.
constexpr Member tagMembers[] = {
    {V(TAG::ContentObject), "ContentObject"}, {V(TAG::MapObject), "MapObject"},
    {V(TAG::Instantiable), "Instantiable"},   {V(TAG::Editable), "Editable"},
    {V(TAG::Hidden), "Hidden"},               {V(TAG::Transformable), "Transformable"},
    {V(TAG::Destructable), "Destructable"},   {V(TAG::Environment), "Environment"},
    {V(TAG::Platform), "Platform"},           {V(TAG::Creature), "Creature"},
    {V(TAG::Trap), "Trap"},                   {V(TAG::Decoration), "Decoration"},
    {V(TAG::Objective), "Objective"},         {V(TAG::Collectable), "Collectable"},
    {V(TAG::Player), "Player"},               {V(TAG::CliffHelp), "CliffHelp"},
    {V(TAG::Goal), "Goal"},                   {V(TAG::DevExclusive), "DevExclusive"},
    {V(TAG::LockTranslation), "LockTranslation"}, {V(TAG::LockRotation), "LockRotation"},
    {V(TAG::LockScale), "LockScale"},         {V(TAG::ALL), "ALL"},
    {V(TAG::Ground), "Ground"},
};

using Selection = TagItemFlags::SelectionType;

// None is 0, and Contains finds 0 in any value, so ToString puts "None" first: the value 6 gives
// "None | Platform | Creature".
constexpr Member selectionMembers[] = {
    {V(Selection::None), "None"},
    {V(Selection::Environment), "Environment"},
    {V(Selection::Platform), "Platform"},
    {V(Selection::Creature), "Creature"},
    {V(Selection::Trap), "Trap"},
    {V(Selection::Collectibles), "Collectibles"},
    {V(Selection::Decoration_Emoji), "Decoration_Emoji"},
    {V(Selection::Decoration_Entertainment), "Decoration_Entertainment"},
    {V(Selection::Decoration_Food), "Decoration_Food"},
    {V(Selection::Decoration_Nature), "Decoration_Nature"},
    {V(Selection::Decoration_Symbols), "Decoration_Symbols"},
};

}  // namespace

// Members has no general definition, so calling ToString on a further enumeration needs a table
// and a specialisation like this one, or the program does not link.
template <>
std::span<const TagItemFlags::Member> TagItemFlags::Members<TagItemFlags::TAG>() {
  return tagMembers;
}

template <>
std::span<const TagItemFlags::Member> TagItemFlags::Members<TagItemFlags::SelectionType>() {
  return selectionMembers;
}

}  // namespace TambleEngine::Play
