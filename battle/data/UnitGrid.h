#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "engine/Handle.h"

namespace siege::battle {

class ISoldierPathFinding;

// The registry's marching units filed by the square of ground they stand on,
// so that a garrison's box looks only at the units near it instead of at
// every unit of the battle. It mirrors the registry's side lists entry for
// entry: a unit listed twice is filed twice, and an entry whose unit died
// without leaving is kept out of every answer, as the lists' handles are.
// Units tell it each move through ISoldierPathFinding::SetPlace.
class UnitGrid {
 public:
  // Wider than a box (12), so a box overlaps at most two squares a way.
  static constexpr float kCell = 16;
  // Squares a way, centred on the origin: maps stay well inside; a unit
  // beyond stands in a border square, which reaches out without end.
  static constexpr int kCells = 128;

  struct Found {
    ISoldierPathFinding* unit;
    BuildBelong side;   // of the list it is in
    std::uint64_t seq;  // its order in that list
  };

  UnitGrid();
  ~UnitGrid();
  UnitGrid(const UnitGrid&) = delete;
  UnitGrid& operator=(const UnitGrid&) = delete;

  // Room for entries entries, so filing them never grows the grid.
  void Reserve(std::size_t entries);

  // The side's list took the unit at its end.
  void Add(ISoldierPathFinding& unit, BuildBelong side);
  // The side's list let the unit's first live entry go.
  void Remove(ISoldierPathFinding& unit, BuildBelong side);

  // Every live entry standing in a square that reaches into the rectangle
  // [minX, maxX] x [minZ, maxZ] (grown a little, for the caller's float
  // rounding) and that keep(unit, side) accepts, into out: in the order the
  // registry's lists give, sides Player, Enemy, YellowEnemy.
  template <class Keep>
  void Near(float minX, float maxX, float minZ, float maxZ, Keep&& keep, std::vector<Found>& out);

  // Live entries in all (a test's count).
  std::size_t Size() const;

  // For ISoldierPathFinding: its place left its square; it is destroyed.
  void Moved(ISoldierPathFinding& unit);
  void Forget(ISoldierPathFinding& unit);

 private:
  static constexpr float kPad = 1;
  struct Entry {
    engine::Handle<ISoldierPathFinding> handle;
    ISoldierPathFinding* unit = nullptr;  // null while the slot is free
    std::uint64_t seq = 0;
    BuildBelong side = BuildBelong::None;
    int cell = 0;
    int prev = -1, next = -1;  // in the cell
    int nextOfUnit = -1;
  };
  static int Column(float v);
  static int CellAt(float x, float z) { return Column(z) * kCells + Column(x); }
  // The order the boxes walk the sides in.
  static int Rank(BuildBelong side) {
    switch (side) {
      case BuildBelong::Player:
        return 0;
      case BuildBelong::Enemy:
        return 1;
      case BuildBelong::YellowEnemy:
        return 2;
      default:
        return 3;
    }
  }
  void Link(int e, int cell);
  void Unlink(int e);
  // Frees the entry *link names in its unit's chain and closes the chain.
  void Drop(int* link);
  // Gives the unit the bounds of the square it stands on.
  static void Settle(ISoldierPathFinding& unit, int cell);

  std::vector<Entry> entries_;
  std::vector<int> free_;
  std::vector<int> heads_;  // first entry of each cell
  std::uint64_t nextSeq_ = 0;
};

template <class Keep>
void UnitGrid::Near(float minX, float maxX, float minZ, float maxZ, Keep&& keep, std::vector<Found>& out) {
  out.clear();
  const int x0 = Column(minX - kPad), x1 = Column(maxX + kPad);
  const int z0 = Column(minZ - kPad), z1 = Column(maxZ + kPad);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      for (int e = heads_[static_cast<std::size_t>(z * kCells + x)]; e >= 0;) {
        const Entry& entry = entries_[static_cast<std::size_t>(e)];
        e = entry.next;
        if (ISoldierPathFinding* u = entry.handle.Get(); u && keep(*u, entry.side))
          out.push_back({u, entry.side, entry.seq});
      }
  std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) {
    const int ra = Rank(a.side), rb = Rank(b.side);
    return ra != rb ? ra < rb : a.seq < b.seq;
  });
}

}  // namespace siege::battle
