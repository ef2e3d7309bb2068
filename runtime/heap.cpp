#include "runtime/heap.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "runtime/system.h"

namespace lb::runtime {

namespace {

using platform::Linear;

struct Heap {
  Linear start = 0;
  Linear end = 0;                        // one past the last byte
  std::map<Linear, std::uint32_t> free;  // block start -> size, address order
};
Heap g_heap;

constexpr std::uint32_t kGranule = 8;

std::uint32_t RoundUp(std::uint32_t bytes) {
  return (bytes + (kGranule - 1)) & ~(kGranule - 1);
}

Linear Allocate(std::uint32_t bytes) {
  for (auto it = g_heap.free.begin(); it != g_heap.free.end(); ++it) {
    if (it->second < bytes) continue;
    Linear at = it->first;
    std::uint32_t rest = it->second - bytes;
    g_heap.free.erase(it);
    if (rest > 0) g_heap.free.emplace(at + bytes, rest);
    return at;
  }
  return 0;
}

}  // namespace

void InitHeap(platform::Segment start, std::uint32_t paras) {
  g_heap = Heap{};
  g_heap.start = Linear(start) << 4;
  g_heap.end = std::min<Linear>(g_heap.start + paras * 16, platform::kMemoryBytes);
  if (g_heap.end > g_heap.start) g_heap.free.emplace(g_heap.start, g_heap.end - g_heap.start);
}

platform::FarPtr TryGetMem(std::uint32_t bytes) {
  if (bytes == 0 || bytes > g_heap.end - g_heap.start) return {};
  Linear at = Allocate(RoundUp(bytes));
  return at == 0 ? platform::FarPtr{} : platform::Normalize(at);
}

platform::FarPtr GetMem(std::uint32_t bytes, const std::source_location& where) {
  if (bytes == 0) return {};
  platform::FarPtr p = TryGetMem(bytes);
  if (p.IsNil()) RaiseRunError(rte::kHeapOverflow, where);
  return p;
}

void FreeMem(platform::FarPtr p, std::uint32_t bytes, const std::source_location& where) {
  if (bytes == 0) return;
  std::uint32_t size = RoundUp(bytes);
  Linear at = p.ToLinear();
  auto next = g_heap.free.lower_bound(at);
  auto prev = next == g_heap.free.begin() ? g_heap.free.end() : std::prev(next);
  bool inside = !p.IsNil() && at >= g_heap.start && at % kGranule == 0 && size <= g_heap.end - at;
  bool overlaps = (next != g_heap.free.end() && next->first < at + size) ||
                  (prev != g_heap.free.end() && prev->first + prev->second > at);
  if (!inside || overlaps) {
    RaiseRunError(rte::kInvalidPointer, where);
    return;
  }
  if (prev != g_heap.free.end() && prev->first + prev->second == at) {
    at = prev->first;
    size += prev->second;
    g_heap.free.erase(prev);
  }
  if (next != g_heap.free.end() && next->first == at + size) {
    size += next->second;
    g_heap.free.erase(next);
  }
  g_heap.free.emplace(at, size);
}

std::uint32_t TotalFreeHeap() {
  std::uint32_t total = 0;
  for (const auto& [at, size] : g_heap.free) total += size;
  return total;
}

std::uint32_t LargestFreeBlock() {
  std::uint32_t largest = 0;
  for (const auto& [at, size] : g_heap.free) largest = std::max(largest, size);
  return largest;
}

platform::Segment HeapTop() {
  Linear top = g_heap.end;
  if (!g_heap.free.empty()) {
    const auto& [at, size] = *g_heap.free.rbegin();
    if (at + size == g_heap.end) top = at;
  }
  return platform::Segment((top + 15) >> 4);
}

platform::Segment HeapEnd() {
  return platform::Segment(g_heap.end >> 4);
}

bool SetHeapEnd(platform::Segment end) {
  Linear new_end = Linear(end) << 4;
  if (new_end < (Linear(HeapTop()) << 4) || new_end < g_heap.start ||
      new_end > platform::kMemoryBytes) {
    return false;
  }
  // The free space that reaches the end grows or shrinks with it.
  Linear free_from = g_heap.end;
  if (!g_heap.free.empty()) {
    auto last = std::prev(g_heap.free.end());
    if (last->first + last->second == g_heap.end) {
      free_from = last->first;
      g_heap.free.erase(last);
    }
  }
  g_heap.end = new_end;
  if (new_end > free_from) g_heap.free.emplace(free_from, new_end - free_from);
  return true;
}

}  // namespace lb::runtime
