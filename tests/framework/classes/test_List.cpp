/*
 * Runs list operations on small prepared lists of pointers and compares the whole resulting
 * sequence, so a stray shift or loss elsewhere in the list also shows. Two tables of lambdas feed
 * two test bodies: one for calls that must succeed, one for bad indexes that must throw EListError
 * and leave the content as it was. The items are addresses of file-level ints, so equality means
 * the same pointer and the ints' values play no part.
 */
#include "framework/classes/List.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vrx {
namespace {

// Static storage keeps these addresses valid for as long as the parameter tables hold them.
int a, b, c, d;

std::vector<int*> Items(const TListOf<int>& l) { return {l.begin(), l.end()}; }

struct ListCase {
  const char* what;
  // Takes the list by reference and may hold its own EXPECT, which is how return values such as
  // Remove's index get checked.
  std::function<void(TListOf<int>&)> op;
  std::vector<int*> after;
};

class ListOp : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListOp, Rearranges) {
  TListOf<int> l;
  for (int* p : {&a, &b, &c}) l.Add(p);
  GetParam().op(l);
  EXPECT_EQ(Items(l), GetParam().after);
}

// The list starts as a, b, c. Insert accepts an index equal to the count (3) and appends. Move's
// second index is the item's final place: Move(0, 2) gives b, c, a. SetCount(4) pads with a null
// pointer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListOp,
    ::testing::Values(ListCase{"Insert", [](auto& l) { l.Insert(1, &d); }, {&a, &d, &b, &c}},
                      ListCase{"InsertAtEnd", [](auto& l) { l.Insert(3, &d); }, {&a, &b, &c, &d}},
                      ListCase{"Delete", [](auto& l) { l.Delete(0); }, {&b, &c}},
                      ListCase{"Remove", [](auto& l) { EXPECT_EQ(l.Remove(&b), 1); }, {&a, &c}},
                      ListCase{"RemoveAbsent", [](auto& l) { EXPECT_EQ(l.Remove(&d), -1); }, {&a, &b, &c}},
                      ListCase{"Extract", [](auto& l) { EXPECT_EQ(l.Extract(&c), &c); }, {&a, &b}},
                      ListCase{
                          "ExtractAbsent", [](auto& l) { EXPECT_EQ(l.Extract(&d), nullptr); }, {&a, &b, &c}},
                      ListCase{"Exchange", [](auto& l) { l.Exchange(0, 2); }, {&c, &b, &a}},
                      ListCase{"MoveForward", [](auto& l) { l.Move(0, 2); }, {&b, &c, &a}},
                      ListCase{"MoveBack", [](auto& l) { l.Move(2, 0); }, {&c, &a, &b}},
                      ListCase{"SetCount", [](auto& l) { l.SetCount(4); }, {&a, &b, &c, nullptr}},
                      ListCase{"Clear", [](auto& l) { l.Clear(); }, {}},
                      ListCase{"Duplicates",
                               [](auto& l) {
                                 // The list is now a, b, c, a; Remove drops just the first match,
                                 // at index 0, and keeps the later one.
                                 l.Add(&a);
                                 l.Remove(&a);
                               },
                               {&b, &c, &a}}),
    [](const auto& info) { return std::string(info.param.what); });

struct BadCase {
  const char* what;
  std::function<void(TListOf<int>&)> op;
  const char* message;
};

class ListBadIndex : public ::testing::TestWithParam<BadCase> {};

TEST_P(ListBadIndex, ThrowsAndLeavesTheList) {
  TListOf<int> l;
  l.Add(&a);
  l.Add(&b);
  try {
    GetParam().op(l);
    // FAIL returns from the test body, so the content check below runs only after a caught
    // exception.
    FAIL() << GetParam().what;
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
  EXPECT_EQ(Items(l), (std::vector<int*>{&a, &b}));
}

// With two items the valid indexes are 0 and 1. The message quotes the offending index, so
// Exchange(0, 5) must name 5 and not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListBadIndex,
    ::testing::Values(BadCase{"Items", [](auto& l) { l.Items(2); }, "List index out of bounds (2)"},
                      BadCase{"SetItems", [](auto& l) { l.SetItems(-1, &c); },
                              "List index out of bounds (-1)"},
                      BadCase{"Insert", [](auto& l) { l.Insert(3, &c); }, "List index out of bounds (3)"},
                      BadCase{"Delete", [](auto& l) { l.Delete(2); }, "List index out of bounds (2)"},
                      BadCase{"Exchange", [](auto& l) { l.Exchange(0, 5); }, "List index out of bounds (5)"},
                      BadCase{"MoveTarget", [](auto& l) { l.Move(0, 2); }, "List index out of bounds (2)"},
                      BadCase{"SetCount", [](auto& l) { l.SetCount(-1); }, "List index out of bounds (-1)"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(List, FirstAndLastOfAnEmptyListFail) {
  TList l;
  EXPECT_THROW(l.First(), EListError);
  try {
    // On an empty list the last index is count minus one, hence the -1 in the message.
    l.Last();
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
  l.Add(&a);
  l.Add(&b);
  EXPECT_EQ(l.First(), &a);
  EXPECT_EQ(l.Last(), &b);
  EXPECT_EQ(l.IndexOf(&b), 1);
  EXPECT_TRUE(l.Contains(&a));
}

}  // namespace
}  // namespace vrx
