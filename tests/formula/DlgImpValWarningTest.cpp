// The imported-value warning dialog driven as a user drives it: the failed imports as a tree, removal through
// the context menu, "Alle entfernen", cancelling; rendered to a picture kept in the build folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "env/TreePaths.h"
#include "formula/DlgImpValWarning.h"
#include "platform/win/winplat.h"
#include "resources/SuiteResources.h"

namespace {

const char* const kLines[] = {"Pos 1\\Lager\\A [kN] = 12.50", "Pos 1\\Lager\\B [kN] = 3.00", "Pos 2\\C [m] = 1.00"};

std::vector<std::string> Lines(const CStringArray& lines) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) out.push_back(lines[i].GetString());
  return out;
}

CTreeCtrl* TreeOf(HWND dlg) { return static_cast<CTreeCtrl*>(CWnd::FromHandle(::GetDlgItem(dlg, IDC_IMPVAL_TREE))); }

HTREEITEM Item(HWND dlg, const char* path) {
  HTREEITEM item = nullptr;
  FindTreeItemByPath(item, nullptr, path, TreeOf(dlg), FALSE);
  return item;
}

// Clicks the item and opens the context menu on it with a right click, choosing the command.
void RemoveThroughContextMenu(HWND dlg, const char* path, UINT command) {
  CTreeCtrl* tree = TreeOf(dlg);
  HTREEITEM item = Item(dlg, path);
  ASSERT_NE(nullptr, item) << path;
  tree->EnsureVisible(item);
  RECT r;
  ASSERT_TRUE(tree->GetItemRect(item, &r, TRUE));
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  ui::Click(*tree, x, y);
  ui::PushMenuChoice(command);
  ui::RightClick(*tree, x, y);
  ui::PumpMessages();
}

std::vector<std::string> TreePaths(HWND dlg) {
  CArray<HTREEITEM, HTREEITEM> items;
  CollectTreeItems(nullptr, TreeOf(dlg), items, TRUE);
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    CString p;
    GetTreeItemPath(p, items[i], TreeOf(dlg));
    out.push_back(p.GetString());
  }
  return out;
}

class DlgImpValWarningTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::ResetForTests();
    winplat::SetMessageBoxEcho(false);
    for (const char* line : kLines) dlg.m_lines.Add(line);
  }
  void TearDown() override {
    EXPECT_TRUE(ui::TakeModalFailures().empty());
    ui::ResetForTests();
  }
  CDlgImpValWarning dlg;
};

TEST_F(DlgImpValWarningTest, ShowsTheImportsAsAnExpandedTreeAndRendersItsTexts) {
  std::vector<std::string> paths;
  ui::ModalScript script;
  script.expect = "Wertübernahme";
  script.Do([&](HWND h) {
        paths = TreePaths(h);
        EXPECT_EQ(Item(h, "Pos 1"), TreeOf(h)->GetSelectedItem());
        EXPECT_TRUE(TreeOf(h)->GetItemState(Item(h, "Pos 1\\Lager"), TVIS_EXPANDED) & TVIS_EXPANDED);
        EXPECT_EQ(0u, TreeOf(h)->GetItemData(Item(h, "Pos 1\\Lager")));
        EXPECT_EQ(2u, TreeOf(h)->GetItemData(Item(h, "Pos 1\\Lager\\B [kN] = 3.00")));

        ui::Rendering r = ui::RenderWindow(h);
        EXPECT_TRUE(ui::SavePng(r, std::string(FORMULA_ARTIFACT_DIR) + "/import_warning_dialog.png"));
        RECT frame, tree;
        ::GetWindowRect(h, &frame);
        ::GetWindowRect(*TreeOf(h), &tree);
        ::OffsetRect(&tree, -frame.left, -frame.top);
        const ui::Primitive* leaf = r.FindText("A [kN] = 12.50");
        ASSERT_NE(nullptr, leaf);
        EXPECT_GE(leaf->bounds.left, tree.left);
        EXPECT_LE(leaf->bounds.right, tree.right);
        EXPECT_GE(leaf->bounds.top, tree.top);
        const ui::Primitive* note = r.FindText("HINWEIS:");
        ASSERT_NE(nullptr, note);
        EXPECT_GT(note->bounds.top, tree.bottom);  // the note is below the tree
        const ui::Primitive* intro = r.FindText("Die folgenden");
        ASSERT_NE(nullptr, intro);
        EXPECT_LT(intro->bounds.bottom, tree.top + 1);  // the explanation above it
        EXPECT_NE(nullptr, r.FindText("Alle entfernen"));
      })
      .Click(IDOK);
  ui::PushModalScript(script);
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ((std::vector<std::string>{"Pos 1", "Pos 1\\Lager", "Pos 1\\Lager\\A [kN] = 12.50",
                                      "Pos 1\\Lager\\B [kN] = 3.00", "Pos 2", "Pos 2\\C [m] = 1.00"}),
            paths);
  EXPECT_EQ((std::vector<std::string>{kLines[0], kLines[1], kLines[2]}), Lines(dlg.m_lines));
}

TEST_F(DlgImpValWarningTest, RemovingAFolderClearsEveryValueBelowIt) {
  std::vector<std::string> after;
  std::vector<ui::MenuItemView> menu;
  ui::ModalScript script;
  script.Do([&](HWND h) {
        RemoveThroughContextMenu(h, "Pos 1\\Lager", CDlgImpValWarning::kRemoveCommand);
        menu = ui::LastTrackedMenu();
        after = TreePaths(h);
      })
      .Click(IDOK);
  ui::PushModalScript(script);
  EXPECT_EQ(IDOK, dlg.DoModal());
  ASSERT_EQ(1u, menu.size());
  EXPECT_EQ("Übernahme entfernen", menu[0].text);
  EXPECT_EQ((std::vector<std::string>{"Pos 2", "Pos 2\\C [m] = 1.00"}), after);  // the emptied folder is gone
  EXPECT_EQ((std::vector<std::string>{"", "", kLines[2]}), Lines(dlg.m_lines));
}

TEST_F(DlgImpValWarningTest, ChoosingNothingOrCancellingRemovesNothing) {
  CStringArray lines;
  for (const char* line : kLines) lines.Add(line);
  CImpValWarningDialogPrompt prompt;
  ui::ModalScript script;
  script.Do([&](HWND h) { RemoveThroughContextMenu(h, "Pos 2", 0); })  // the menu closed without a choice
      .Do([&](HWND h) { EXPECT_EQ(6u, TreePaths(h).size()); })
      .Do([&](HWND h) { RemoveThroughContextMenu(h, "Pos 2\\C [m] = 1.00", CDlgImpValWarning::kRemoveCommand); })
      .Do([&](HWND h) { EXPECT_EQ(4u, TreePaths(h).size()); })
      .Click(IDCANCEL);
  ui::PushModalScript(script);
  EXPECT_EQ(IDCANCEL, prompt.ShowImpValWarning(lines));
  EXPECT_EQ((std::vector<std::string>{kLines[0], kLines[1], kLines[2]}), Lines(lines));
}

TEST_F(DlgImpValWarningTest, RemoveAllClearsEveryLineAndClosesAsOk) {
  CStringArray lines;
  for (const char* line : kLines) lines.Add(line);
  lines.Add("");  // an already emptied line stays empty and gets no item
  CImpValWarningDialogPrompt prompt;
  std::vector<std::string> shown;
  ui::ModalScript script;
  script.Do([&](HWND h) { shown = TreePaths(h); }).Click(IDC_IMPVAL_REMOVE_ALL);
  ui::PushModalScript(script);
  EXPECT_EQ(IDOK, prompt.ShowImpValWarning(lines));
  EXPECT_EQ(6u, shown.size());
  EXPECT_EQ((std::vector<std::string>{"", "", "", ""}), Lines(lines));
}

TEST_F(DlgImpValWarningTest, NoContextMenuWithoutASelectedItem) {
  dlg.m_lines.RemoveAll();
  ui::ModalScript script;
  script.Do([&](HWND h) {
        ui::RightClick(*TreeOf(h), 10, 10);
        ui::PumpMessages();
        EXPECT_TRUE(ui::LastTrackedMenu().empty());
      })
      .Click(IDOK);
  ui::PushModalScript(script);
  EXPECT_EQ(IDOK, dlg.DoModal());
}

}  // namespace
