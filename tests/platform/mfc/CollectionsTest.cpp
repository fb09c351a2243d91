#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/afx.h"
#include "tests/support/Thrown.h"

namespace {

using quvotest::Throws;

std::vector<int> Items(const CArray<int, int>& a) { return std::vector<int>(a.begin(), a.end()); }

TEST(CArray, GrowInsertRemove) {
  CArray<int, int> a;
  EXPECT_EQ(a.GetUpperBound(), -1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Add(i * 10), i);
  a.InsertAt(1, 5, 2);
  EXPECT_EQ(Items(a), (std::vector<int>{0, 5, 5, 10, 20, 30, 40}));
  a.RemoveAt(1, 2);
  a.RemoveAt(0);
  EXPECT_EQ(Items(a), (std::vector<int>{10, 20, 30, 40}));
  a.SetAtGrow(6, 7);  // grows with zeros in between
  EXPECT_EQ(Items(a), (std::vector<int>{10, 20, 30, 40, 0, 0, 7}));
  a.InsertAt(9, 1);  // beyond the end: grows too
  EXPECT_EQ(a.GetSize(), 10);
  a.SetSize(2, 32);
  EXPECT_EQ(Items(a), (std::vector<int>{10, 20}));
  CArray<int, int> b;
  b.Copy(a);
  EXPECT_EQ(a.Append(b), 2);
  EXPECT_EQ(a.Append(a), 4);  // appending itself
  EXPECT_EQ(Items(a), (std::vector<int>{10, 20, 10, 20, 10, 20, 10, 20}));
  a.InsertAt(1, &b);
  EXPECT_EQ(a[1], 10);
  EXPECT_EQ(a[2], 20);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArray, AddOfOwnElementSurvivesGrowth) {
  CStringArray a;
  a.Add("first");
  for (int i = 0; i < 100; ++i) a.Add(a[0]);  // the reference must stay valid while the array moves
  EXPECT_EQ(a.GetSize(), 101);
  EXPECT_EQ(a[100], "first");
  a.InsertAt(0, a[50], 3);
  EXPECT_EQ(a[2], "first");
}

TEST(CArray, IndexOutsideThrowsInvalidArg) {
  CArray<double, double> a;
  a.Add(1.5);
  const CArray<double, double>& ca = a;
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { (void)a[1]; }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { (void)ca.GetAt(-1); }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { a.SetAt(1, 2.0); }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { a.ElementAt(5) = 0; }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { a.RemoveAt(0, 2); }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { a.RemoveAt(-1); }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { a.SetSize(-1); }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { a.InsertAt(-1, 0.0); }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { a.SetAtGrow(-1, 0.0); }));
  EXPECT_EQ(a.GetSize(), 1);
  EXPECT_EQ(a[0], 1.5);
}

TEST(CArray, TypedArrays) {
  CUIntArray widths;
  widths.SetSize(3);
  widths[1] = 42;
  EXPECT_EQ(widths.GetAt(0), 0u);
  EXPECT_EQ(widths.GetAt(1), 42u);
  CObArray obs;
  CStringArray* strings = new CStringArray;
  obs.Add(strings);
  EXPECT_TRUE(obs[0]->IsKindOf(RUNTIME_CLASS(CStringArray)));
  delete obs[0];
  CPtrArray ptrs;
  int x = 0;
  ptrs.Add(&x);
  EXPECT_EQ(ptrs[0], &x);
}

TEST(CList, PositionsAndIteration) {
  CList<int, int> list;
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  POSITION p2 = list.AddTail(2);
  list.AddHead(1);
  list.AddTail(4);
  list.InsertAfter(p2, 3);
  list.InsertBefore(list.GetHeadPosition(), 0);
  std::vector<int> forward, backward;
  for (POSITION pos = list.GetHeadPosition(); pos;) forward.push_back(list.GetNext(pos));
  for (POSITION pos = list.GetTailPosition(); pos;) backward.push_back(list.GetPrev(pos));
  EXPECT_EQ(forward, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(backward, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), 3);
  EXPECT_EQ(list.FindIndex(5), nullptr);
  EXPECT_EQ(list.Find(2), p2);
  EXPECT_EQ(list.Find(2, p2), nullptr);
  list.SetAt(p2, 20);
  list.RemoveAt(list.Find(3));
  EXPECT_EQ(list.RemoveHead(), 0);
  EXPECT_EQ(list.RemoveTail(), 4);
  EXPECT_EQ(list.GetHead(), 1);
  EXPECT_EQ(list.GetTail(), 20);
  // Removing the element just passed while iterating.
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION cur = pos;
    if (list.GetNext(pos) == 1) list.RemoveAt(cur);
  }
  EXPECT_EQ(list.GetCount(), 1);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { list.RemoveHead(); }));
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { (void)list.GetTail(); }));
  POSITION none = nullptr;
  EXPECT_TRUE(Throws<CInvalidArgException>([&] { list.GetNext(none); }));
}

TEST(CList, StringListAppendsLists) {
  CStringList a, b;
  a.AddTail("x");
  b.AddTail("y");
  b.AddTail("z");
  a.AddTail(&b);
  a.AddHead(&a);  // a list prepended to itself
  std::vector<std::string> items;
  for (POSITION pos = a.GetHeadPosition(); pos;) items.push_back(a.GetNext(pos).GetString());
  EXPECT_EQ(items, (std::vector<std::string>{"x", "y", "z", "x", "y", "z"}));
  EXPECT_NE(a.Find("z"), nullptr);
  EXPECT_EQ(a.Find("Z"), nullptr);
}

TEST(CMap, LookupSetRemove) {
  CMap<int, int, CString, LPCTSTR> map;
  map.InitHashTable(7);
  for (int i = 0; i < 1000; ++i) map.SetAt(i * 7, CString('a', i % 5 + 1));
  EXPECT_EQ(map.GetCount(), 1000);
  CString value;
  EXPECT_TRUE(map.Lookup(7 * 999, value));
  EXPECT_EQ(value, "aaaaa");
  EXPECT_FALSE(map.Lookup(1, value));
  map[1] = "one";
  EXPECT_EQ(map.PLookup(1)->value, "one");
  EXPECT_EQ(map.PLookup(2), nullptr);
  map.SetAt(1, "uno");  // replaces
  EXPECT_EQ(map.GetCount(), 1001);
  EXPECT_EQ(map[1], "uno");
  EXPECT_TRUE(map.RemoveKey(1));
  EXPECT_FALSE(map.RemoveKey(1));
  EXPECT_EQ(map.GetCount(), 1000);
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.Lookup(0, value));
}

TEST(CMap, IterationIsInInsertionOrderAndAllowsRemoval) {
  CMapStringToPtr map;
  const char* keys[] = {"zeta", "alpha", "Mu", "\xE4pfel", "beta"};
  int values[5];
  for (int i = 0; i < 5; ++i) map.SetAt(keys[i], &values[i]);
  std::vector<std::string> order;
  POSITION pos = map.GetStartPosition();
  while (pos) {
    CString key;
    void* value;
    map.GetNextAssoc(pos, key, value);
    order.push_back(key.GetString());
    if (key == "Mu") map.RemoveKey(key);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "Mu", "\xE4pfel", "beta"}));
  EXPECT_EQ(map.GetCount(), 4);
  void* found = nullptr;
  EXPECT_TRUE(map.Lookup("\xE4pfel", found));
  EXPECT_EQ(found, &values[3]);
  EXPECT_FALSE(map.Lookup("mu", found));  // keys are case-sensitive
}

TEST(CMap, StringToStringAndPointerKeys) {
  CMapStringToString names;
  names["k"] = "v";
  names.SetAt("k2", "v2");
  CString v;
  EXPECT_TRUE(names.Lookup("k2", v));
  EXPECT_EQ(v, "v2");
  CMapPtrToPtr ptrs;
  int a, b;
  ptrs.SetAt(&a, &b);
  void* out = nullptr;
  EXPECT_TRUE(ptrs.Lookup(&a, out));
  EXPECT_EQ(out, &b);
  EXPECT_FALSE(ptrs.Lookup(&b, out));
  CMapWordToPtr words;
  words[65535] = &a;
  EXPECT_TRUE(words.Lookup(65535, out));
}

}  // namespace
