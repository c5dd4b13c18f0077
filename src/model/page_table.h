// The window's page tree as data: each of its 30 nodes with its index in the fully expanded
// tree, its level, its caption (UTF-8) and what kind of page it is. The tree, the page panels,
// the command line and the settings catalogue all read their pages from here; nothing else
// numbers pages.
#pragma once

#include <array>

#include "model/fields_common.h"

namespace zt {

enum class PageKind {
  kPicture,     // a drawing, no settings: number says which (PagePicture)
  kGeneral,     // "Общие параметры соединений"
  kConnection,  // connection number 1..8
  kClock,       // "Часы и тестовые сообщения"
  kPower,       // "Питание, индикация"
  kArming,      // "Вход [ОХРАНА]" with the key list
  kInput,       // input number 1..8
  kOutput,      // output number 1..7: relay 1, relay 2, output 1..5
};

// The drawings of the picture pages, as the number of a kPicture page.
enum PagePicture : int {
  kControllerPicture = 1,   // the root page
  kSensorTerminalsPicture,  // "Входы"
  kRelayTerminalsPicture,   // "Выходы"
};

struct PageInfo {
  int index;            // absolute index of the node in the fully expanded tree, 0..29
  int level;            // 0 for the root, 1 under it, 2 under a level-1 node
  const char* caption;  // the node's text
  PageKind kind;
  int number = 0;  // which connection, input, output or picture; 0 for the single pages

  constexpr bool HasSettings() const { return kind != PageKind::kPicture; }
};

inline constexpr int kPageCount = 30;
inline constexpr int kNoPage = -1;

inline constexpr std::array<PageInfo, kPageCount> kPages{{
    {0, 0, "GSM контроллер ZT4410", PageKind::kPicture, kControllerPicture},
    {1, 1, "Общие параметры соединений", PageKind::kGeneral},
    {2, 2, "Соединение 1 [ARM]", PageKind::kConnection, 1},
    {3, 2, "Соединение 2 [DISARM]", PageKind::kConnection, 2},
    {4, 2, "Соединение 3 [ALARM]", PageKind::kConnection, 3},
    {5, 2, "Соединение 4", PageKind::kConnection, 4},
    {6, 2, "Соединение 5", PageKind::kConnection, 5},
    {7, 2, "Соединение 6", PageKind::kConnection, 6},
    {8, 2, "Соединение 7", PageKind::kConnection, 7},
    {9, 2, "Соединение 8", PageKind::kConnection, 8},
    {10, 1, "Часы и тестовые сообщения", PageKind::kClock},
    {11, 1, "Питание, индикация", PageKind::kPower},
    {12, 1, "Вход [ОХРАНА]", PageKind::kArming},
    {13, 1, "Входы", PageKind::kPicture, kSensorTerminalsPicture},
    {14, 2, "Вход 1", PageKind::kInput, 1},
    {15, 2, "Вход 2", PageKind::kInput, 2},
    {16, 2, "Вход 3", PageKind::kInput, 3},
    {17, 2, "Вход 4", PageKind::kInput, 4},
    {18, 2, "Вход 5", PageKind::kInput, 5},
    {19, 2, "Вход 6", PageKind::kInput, 6},
    {20, 2, "Вход 7", PageKind::kInput, 7},
    {21, 2, "Вход 8", PageKind::kInput, 8},
    {22, 1, "Выходы", PageKind::kPicture, kRelayTerminalsPicture},
    {23, 2, "Реле 1", PageKind::kOutput, 1},
    {24, 2, "Реле 2", PageKind::kOutput, 2},
    {25, 2, "Выход 1", PageKind::kOutput, 3},
    {26, 2, "Выход 2", PageKind::kOutput, 4},
    {27, 2, "Выход 3", PageKind::kOutput, 5},
    {28, 2, "Выход 4", PageKind::kOutput, 6},
    {29, 2, "Выход 5", PageKind::kOutput, 7},
}};

// The page at `index`, or nullptr for kNoPage and anything else outside the tree.
constexpr const PageInfo* FindPage(int index) {
  return index >= 0 && index < kPageCount ? &kPages[index] : nullptr;
}

// The index of the page of `kind` (with `number` for the repeated kinds), kNoPage if none.
constexpr int PageIndexOf(PageKind kind, int number = 0) {
  for (const PageInfo& page : kPages) {
    if (page.kind == kind && page.number == number) return page.index;
  }
  return kNoPage;
}

// The first page of `kind` in the tree (the page of number 1 for the repeated kinds).
constexpr int FirstPageOf(PageKind kind) {
  for (const PageInfo& page : kPages) {
    if (page.kind == kind) return page.index;
  }
  return kNoPage;
}

constexpr bool IsPageKind(int index, PageKind kind) {
  const PageInfo* page = FindPage(index);
  return page && page->kind == kind;
}

// Which connection, input or output (1-based) page `index` shows; 0 when it is not of `kind`.
constexpr int PageNumber(int index, PageKind kind) {
  const PageInfo* page = FindPage(index);
  return page && page->kind == kind ? page->number : 0;
}

constexpr bool PageHasSettings(int index) {
  const PageInfo* page = FindPage(index);
  return page && page->HasSettings();
}

namespace detail {
constexpr bool PageTableIsWhole() {
  int connections = 0, inputs = 0, outputs = 0;
  for (int i = 0; i < kPageCount; ++i) {
    const PageInfo& page = kPages[i];
    if (page.index != i) return false;
    if (page.kind == PageKind::kConnection && page.number != ++connections) return false;
    if (page.kind == PageKind::kInput && page.number != ++inputs) return false;
    if (page.kind == PageKind::kOutput && page.number != ++outputs) return false;
  }
  return connections == kConnectionCount && inputs == kInputCount && outputs == kOutputCount;
}
}  // namespace detail
static_assert(detail::PageTableIsWhole(), "pages in index order, every record numbered once");

}  // namespace zt
