// The page table: the tree the window shows, and the look-ups every face of the program uses.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/page_table.h"

namespace zt {
namespace {

TEST(PageTable, EveryNodeHangsUnderTheNearestNodeOneLevelUp) {
  // The root is at level 0. Every later node is at least 1 and at most one deeper than the node
  // before it, so its parent is the nearest earlier node one level up.
  EXPECT_EQ(kPages[0].level, 0);
  for (int i = 1; i < kPageCount; ++i) {
    EXPECT_GE(kPages[i].level, 1) << i;
    EXPECT_LE(kPages[i].level, kPages[i - 1].level + 1) << i;
  }
}

TEST(PageTable, CaptionsAreDistinctAndRepeatedPagesAreNumberedInOrder) {
  std::set<std::string> captions;
  for (const PageInfo& page : kPages) captions.insert(page.caption);
  // The set is as large as the table only if no caption repeats.
  EXPECT_EQ(captions.size(), static_cast<std::size_t>(kPageCount));
  EXPECT_STREQ(kPages[PageIndexOf(PageKind::kConnection, 1)].caption, "Соединение 1 [ARM]");
  EXPECT_STREQ(kPages[PageIndexOf(PageKind::kConnection, 4)].caption, "Соединение 4");
  EXPECT_STREQ(kPages[PageIndexOf(PageKind::kInput, 8)].caption, "Вход 8");
  EXPECT_STREQ(kPages[PageIndexOf(PageKind::kOutput, 2)].caption, "Реле 2");
  // Numbers count across the whole kind while captions restart. Output 3 is the first page of a
  // second caption group, so it is shown as number 1 of that group.
  EXPECT_STREQ(kPages[PageIndexOf(PageKind::kOutput, 3)].caption, "Выход 1");
}

TEST(PageTable, LookUpsAgreeWithTheTable) {
  for (const PageInfo& page : kPages) {
    EXPECT_EQ(FindPage(page.index), &page);
    EXPECT_EQ(PageIndexOf(page.kind, page.number), page.index);
    EXPECT_TRUE(IsPageKind(page.index, page.kind));
    // Only picture pages are without settings.
    EXPECT_EQ(PageHasSettings(page.index), page.kind != PageKind::kPicture);
  }
  // The empty index, one past the end and a far index all count as outside the table.
  for (int outside : {kNoPage, kPageCount, 1000}) {
    EXPECT_EQ(FindPage(outside), nullptr);
    EXPECT_FALSE(PageHasSettings(outside));
    EXPECT_EQ(PageNumber(outside, PageKind::kInput), 0);
  }
  // Input 8 exists and input 9 does not, so asking for it gives kNoPage.
  EXPECT_EQ(PageIndexOf(PageKind::kInput, 9), kNoPage);
  EXPECT_EQ(PageNumber(PageIndexOf(PageKind::kInput, 5), PageKind::kInput), 5);
  // PageNumber gives 0 when the page is of another kind.
  EXPECT_EQ(PageNumber(PageIndexOf(PageKind::kInput, 5), PageKind::kOutput), 0);
  EXPECT_EQ(FirstPageOf(PageKind::kOutput), PageIndexOf(PageKind::kOutput, 1));
}

TEST(PageTable, ThreePicturePagesCarryNoSettings) {
  int pictures = 0;
  for (const PageInfo& page : kPages) pictures += page.HasSettings() ? 0 : 1;
  EXPECT_EQ(pictures, 3);
}

}  // namespace
}  // namespace zt
