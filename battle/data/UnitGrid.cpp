/*
 * Files units by the square of the x/z plane they stand on. Each square heads a doubly linked list
 * of entries, and the entries of one unit are also chained through nextOfUnit from the unit's own
 * filed_.head. Links are indexes into entries_, so they survive its growth, and dropped slots are
 * reused through free_. Settle leaves the bounds of the square in the unit, whose SetPlace calls
 * Moved only once it steps outside them.
 */
#include "battle/data/UnitGrid.h"

#include <cmath>
#include <limits>

#include "battle/data/ISoldierPathFinding.h"

namespace siege::battle {

namespace {

constexpr double kOrigin = -UnitGrid::kCell * UnitGrid::kCells / 2;

}  // namespace

// -1 marks an empty square, as it ends every list here.
UnitGrid::UnitGrid() : heads_(static_cast<std::size_t>(kCells) * kCells, -1) {}

// Units can outlive the grid; without this their destructors would call Forget on a grid that is
// gone.
UnitGrid::~UnitGrid() {
  for (const Entry& e : entries_)
    if (e.unit) e.unit->filed_.Reset();
}

// In double, where adding the origin and dividing by the square are exact for
// every float a place holds: a unit is filed in the square its bounds say.
int UnitGrid::Column(float v) {
  const double c = std::floor((static_cast<double>(v) - kOrigin) / kCell);
  if (!(c >= 0)) return 0;  // NaN too: every box test fails for it anyway
  // Places beyond the edge count to the outermost square, and clamping before the cast keeps huge
  // values from overflowing the int.
  return c >= kCells - 1 ? kCells - 1 : static_cast<int>(c);
}

void UnitGrid::Settle(ISoldierPathFinding& unit, int cell) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const int x = cell % kCells, z = cell / kCells;
  // The outer squares reach to infinity to match the clamping in Column; with finite bounds a unit
  // beyond the edge would call Moved on every step.
  auto low = [&](int i) { return i == 0 ? -inf : static_cast<float>(kOrigin + double{kCell} * i); };
  auto high = [&](int i) {
    return i == kCells - 1 ? inf : static_cast<float>(kOrigin + double{kCell} * (i + 1));
  };
  auto& f = unit.filed_;
  f.minX = low(x);
  f.maxX = high(x);
  f.minZ = low(z);
  f.maxZ = high(z);
}

// Puts the entry at the front of the square's list; the unit's own chain is not touched.
void UnitGrid::Link(int e, int cell) {
  Entry& entry = entries_[static_cast<std::size_t>(e)];
  int& head = heads_[static_cast<std::size_t>(cell)];
  entry.cell = cell;
  entry.prev = -1;
  entry.next = head;
  if (head >= 0) entries_[static_cast<std::size_t>(head)].prev = e;
  head = e;
}

void UnitGrid::Unlink(int e) {
  Entry& entry = entries_[static_cast<std::size_t>(e)];
  // No predecessor means the entry is the first of its square, so the square's head moves on
  // instead.
  if (entry.prev >= 0)
    entries_[static_cast<std::size_t>(entry.prev)].next = entry.next;
  else
    heads_[static_cast<std::size_t>(entry.cell)] = entry.next;
  if (entry.next >= 0) entries_[static_cast<std::size_t>(entry.next)].prev = entry.prev;
}

// link is the place that holds the entry's index, either the unit's head or the nextOfUnit of the
// entry before it, so writing to it takes the entry out of the unit's chain.
void UnitGrid::Drop(int* link) {
  const int e = *link;
  Entry& entry = entries_[static_cast<std::size_t>(e)];
  Unlink(e);
  *link = entry.nextOfUnit;
  // Clears nextOfUnit as well, so the chain must have taken it over by now.
  entry = Entry{};
  free_.push_back(e);
}

void UnitGrid::Reserve(std::size_t entries) {
  entries_.reserve(entries);
  // At worst every entry is free at once, so the free list gets the same room.
  free_.reserve(entries);
}

void UnitGrid::Add(ISoldierPathFinding& unit, BuildBelong side) {
  auto& f = unit.filed_;
  if (f.grid != this) {
    // Filed in another registry's grid (a test's second registry): that one
    // lets it go, this one takes it.
    if (f.grid) f.grid->Forget(unit);
    f.grid = this;
    f.head = -1;
  }
  // Entries whose unit died and came back from the pool answer nothing more.
  for (int* link = &f.head; *link >= 0;) {
    // After a Drop the link already holds the following entry, so it only advances past entries
    // that stay.
    if (entries_[static_cast<std::size_t>(*link)].handle)
      link = &entries_[static_cast<std::size_t>(*link)].nextOfUnit;
    else
      Drop(link);
  }
  int e;
  if (free_.empty()) {
    e = static_cast<int>(entries_.size());
    entries_.emplace_back();
  } else {
    e = free_.back();
    free_.pop_back();
  }
  // Taken only after emplace_back, which may move entries_ and would leave an earlier reference
  // dangling.
  Entry& entry = entries_[static_cast<std::size_t>(e)];
  entry.handle = &unit;
  entry.unit = &unit;
  // Grows with each Add, so Remove can tell the oldest entry of a unit.
  entry.seq = nextSeq_++;
  entry.side = side;
  entry.nextOfUnit = f.head;
  f.head = e;
  const engine::Vec3 p = unit.GetPosition();
  const int cell = CellAt(p.x, p.z);
  Link(e, cell);
  Settle(unit, cell);
}

// Takes out one entry per call, the oldest of that side: with entries 5 and 9 for Enemy, 5 goes
// and 9 stays. A unit filed elsewhere or nowhere is left alone.
void UnitGrid::Remove(ISoldierPathFinding& unit, BuildBelong side) {
  auto& f = unit.filed_;
  if (f.grid != this) return;
  int* first = nullptr;
  for (int* link = &f.head; *link >= 0; link = &entries_[static_cast<std::size_t>(*link)].nextOfUnit) {
    const Entry& entry = entries_[static_cast<std::size_t>(*link)];
    if (entry.side == side && entry.handle.Get() == &unit &&
        (!first || entry.seq < entries_[static_cast<std::size_t>(*first)].seq))
      first = link;
  }
  if (first) Drop(first);
  if (f.head < 0) f.Reset();
}

// All entries of a unit share its place, so each is relinked; their seq and side stay, and the
// order Remove relies on is kept.
void UnitGrid::Moved(ISoldierPathFinding& unit) {
  const engine::Vec3 p = unit.GetPosition();
  const int cell = CellAt(p.x, p.z);
  for (int e = unit.filed_.head; e >= 0; e = entries_[static_cast<std::size_t>(e)].nextOfUnit)
    if (entries_[static_cast<std::size_t>(e)].cell != cell) {
      Unlink(e);
      Link(e, cell);
    }
  Settle(unit, cell);
}

// Runs from the unit's destructor and when another grid takes the unit over; afterwards no entry
// holds its raw pointer.
void UnitGrid::Forget(ISoldierPathFinding& unit) {
  auto& f = unit.filed_;
  while (f.head >= 0) Drop(&f.head);
  f.Reset();
}

std::size_t UnitGrid::Size() const {
  std::size_t n = 0;
  // Counts entries whose handle still answers; entries_ itself also holds free slots.
  for (const Entry& e : entries_) n += e.handle ? 1 : 0;
  return n;
}

}  // namespace siege::battle
